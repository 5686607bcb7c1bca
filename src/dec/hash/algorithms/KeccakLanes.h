#pragma once
// Names and constants shared by the Keccak-f[1600] engines. Lanes are named by row
// b g k m s (y = 0..4) and column a e i o u (x = 0..4); lane xy sits at index x + 5y.

#include <cstdint>

// Round constants of iota (FIPS 202, 3.2.5).
inline constexpr std::uint64_t KeccakRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000,
    0x000000000000808B, 0x0000000080000001, 0x8000000080008081, 0x8000000000008009,
    0x000000000000008A, 0x0000000000000088, 0x0000000080008009, 0x000000008000000A,
    0x000000008000808B, 0x800000000000008B, 0x8000000000008089, 0x8000000000008003,
    0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008};

// The 25 lanes as X(name, index, kept complemented by the lane-complementing engines).
// clang-format off
#define KECCAK_LANES(X) \
  X(ba, 0, 0) X(be, 1, 1) X(bi, 2, 1) X(bo, 3, 0) X(bu, 4, 0) \
  X(ga, 5, 0) X(ge, 6, 0) X(gi, 7, 0) X(go, 8, 1) X(gu, 9, 0) \
  X(ka, 10, 0) X(ke, 11, 0) X(ki, 12, 1) X(ko, 13, 0) X(ku, 14, 0) \
  X(ma, 15, 0) X(me, 16, 0) X(mi, 17, 1) X(mo, 18, 0) X(mu, 19, 0) \
  X(sa, 20, 1) X(se, 21, 0) X(si, 22, 0) X(so, 23, 0) X(su, 24, 0)
// clang-format on
