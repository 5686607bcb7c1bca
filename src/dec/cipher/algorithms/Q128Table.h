#pragma once
// The Q128 table: its eight published entries, then for the j-th prime p_j (p_0 = 2) the
// first 32 bits of the fractional part of the cube root of p_j, generated here (so entries
// 8 ... 71 are the SHA-256 round constants).

#include <array>
#include <cstdint>

namespace dec_algo {

namespace q128_detail {

__extension__ typedef unsigned __int128 UInt128;

// floor(cbrt(p) * 2^32), bit by bit.
constexpr std::uint64_t ScaledCubeRoot(std::uint64_t p) {
  const UInt128 n = static_cast<UInt128>(p) << 96;
  std::uint64_t r = 0;
  for (int bit = 40; bit >= 0; --bit) {
    const UInt128 c = r | (std::uint64_t{1} << bit);
    if (c * c * c <= n) r = static_cast<std::uint64_t>(c);
  }
  return r;
}

constexpr std::array<std::uint32_t, 1024> MakeTable() {
  std::array<std::uint32_t, 1024> q{0xD6D92632, 0x5E84404D, 0x4F341282, 0x71654B06,
                                    0xD48D6A0B, 0x245BECC4, 0xC8F84D80, 0x22C620C9};
  constexpr int kLimit = 8192;  // holds more than the 1016 primes needed
  std::array<bool, kLimit> composite{};
  int next = 8;
  for (int n = 2; n < kLimit && next < 1024; ++n) {
    if (composite[n]) continue;
    for (int m = 2 * n; m < kLimit; m += n) composite[m] = true;
    q[next++] = static_cast<std::uint32_t>(ScaledCubeRoot(static_cast<std::uint64_t>(n)));
  }
  return q;
}

}  // namespace q128_detail

inline constexpr std::array<std::uint32_t, 1024> kQ128Table = q128_detail::MakeTable();
static_assert(kQ128Table[8] == 0x428a2f98 && kQ128Table[71] == 0xc67178f2,
              "entries 8 ... 71 are the SHA-256 round constants");
static_assert(kQ128Table[1023] != 0, "enough primes for the whole table");

}  // namespace dec_algo
