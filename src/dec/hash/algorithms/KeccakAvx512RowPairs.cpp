// Keccak-f[1600] on AVX-512VL with two rows in each register. Rows 0 and 1 share the
// registers P (row 0 in the low half), rows 2 and 3 the registers Q, and row 4 sits in
// both halves of S; every operation on P or Q thus works on two lanes for the price of
// one. Theta's column parity folds the halves together with one shuffle; pi only moves
// lanes between registers of the same group, so two-lane unpacks regroup them. 15
// registers hold the state, which leaves room for the temporaries without spilling.
#if defined(__x86_64__)

#include <immintrin.h>

#include <array>

#include "dec/hash/algorithms/KeccakEngines.h"
#include "dec/hash/algorithms/KeccakLanes.h"

namespace {

constexpr int Xor3 = 0x96;           // a ^ b ^ c
constexpr int AndNotThenXor = 0xD2;  // a ^ (~b & c)
constexpr int SwapHalves = 0x4E;

struct alignas(16) TLanePair {
  std::uint64_t Low, High;
};

// iota touches row 0 only, the low half of Pa.
constexpr std::array<TLanePair, 24> RoundConstantPairs() {
  std::array<TLanePair, 24> pairs{};
  for (int round = 0; round < 24; ++round) pairs[round] = {KeccakRoundConstants[round], 0};
  return pairs;
}
constexpr std::array<TLanePair, 24> kRoundConstants = RoundConstantPairs();

// rho's offsets (FIPS 202, 3.2.2) for the P and Q registers by column (low half, high half).
constexpr TLanePair kRotationsP[5] = {{0, 36}, {1, 44}, {62, 6}, {28, 55}, {27, 20}};
constexpr TLanePair kRotationsQ[5] = {{3, 41}, {10, 45}, {43, 15}, {25, 21}, {39, 8}};

[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline __m128i Rotations(
    const TLanePair& counts) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(&counts));
}

[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline __m128i LoadLane(
    const std::uint64_t* lane) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lane));
}

// The message lanes low and high of one register (the same lane twice for S); lanes past
// the block are zero.
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline __m128i BlockPair(
    const std::uint8_t* data, std::size_t lanes, std::size_t low, std::size_t high) {
  const auto lane = [&](std::size_t i) {
    return lanes > i ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + 8 * i))
                     : _mm_setzero_si128();
  };
  return _mm_unpacklo_epi64(lane(low), lane(high));
}

}  // namespace

// clang-format off
#define KECCAK_COLUMNS(X) X(a, 0) X(e, 1) X(i, 2) X(o, 3) X(u, 4)

#define KECCAK_PARITY(c, x)                                                   \
  const __m128i T##c = _mm_xor_si128(P##c, Q##c);                             \
  const __m128i C##c =                                                        \
      _mm_ternarylogic_epi64(T##c, _mm_shuffle_epi32(T##c, SwapHalves), S##c, Xor3);
#define KECCAK_THETA_RHO(c, x, left, right)                                   \
  {                                                                           \
    const __m128i R = _mm_rol_epi64(C##right, 1);                             \
    P##c = _mm_rolv_epi64(_mm_ternarylogic_epi64(P##c, C##left, R, Xor3),     \
                          Rotations(kRotationsP[x]));                         \
    Q##c = _mm_rolv_epi64(_mm_ternarylogic_epi64(Q##c, C##left, R, Xor3),     \
                          Rotations(kRotationsQ[x]));                         \
    S##c = _mm_ternarylogic_epi64(S##c, C##left, R, Xor3);                    \
  }
// chi on the five registers of one group, from B##a..B##u into E##a..E##u.
#define KECCAK_CHI(E, B)                                                      \
  E##a = _mm_ternarylogic_epi64(B##a, B##e, B##i, AndNotThenXor);             \
  E##e = _mm_ternarylogic_epi64(B##e, B##i, B##o, AndNotThenXor);             \
  E##i = _mm_ternarylogic_epi64(B##i, B##o, B##u, AndNotThenXor);             \
  E##o = _mm_ternarylogic_epi64(B##o, B##u, B##a, AndNotThenXor);             \
  E##u = _mm_ternarylogic_epi64(B##u, B##a, B##e, AndNotThenXor);
#define KECCAK_LOW(a, b) _mm_unpacklo_epi64(a, b)
#define KECCAK_HIGH(a, b) _mm_unpackhi_epi64(a, b)

// Row 4's rotations are the same in both halves of S.
#define KECCAK_ROUND_ROW_PAIRS(round)                                                  \
  {                                                                                    \
    KECCAK_COLUMNS(KECCAK_PARITY)                                                      \
    KECCAK_THETA_RHO(a, 0, u, e) KECCAK_THETA_RHO(e, 1, a, i)                          \
    KECCAK_THETA_RHO(i, 2, e, o) KECCAK_THETA_RHO(o, 3, i, u)                          \
    KECCAK_THETA_RHO(u, 4, o, a)                                                       \
    Sa = _mm_rol_epi64(Sa, 18); Se = _mm_rol_epi64(Se, 2); Si = _mm_rol_epi64(Si, 61); \
    So = _mm_rol_epi64(So, 56); Su = _mm_rol_epi64(Su, 14);                            \
    /* pi: new row y, column x takes old row x, column x + 3y */                       \
    const __m128i Ba = KECCAK_LOW(Pa, Po), Be = KECCAK_HIGH(Pe, Pu);                   \
    const __m128i Bi = KECCAK_LOW(Qi, Qa), Bo = KECCAK_HIGH(Qo, Qe);                   \
    const __m128i Bu = KECCAK_LOW(Su, Si);                                             \
    const __m128i Ga = KECCAK_LOW(Pe, Pu), Ge = KECCAK_HIGH(Pi, Pa);                   \
    const __m128i Gi = KECCAK_LOW(Qo, Qe), Go = KECCAK_HIGH(Qu, Qi);                   \
    const __m128i Gu = KECCAK_LOW(Sa, So);                                             \
    const __m128i Ha = KECCAK_LOW(Pi, Pi), He = KECCAK_HIGH(Po, Po);                   \
    const __m128i Hi = KECCAK_LOW(Qu, Qu), Ho = KECCAK_HIGH(Qa, Qa);                   \
    const __m128i Hu = Se;                                                             \
    KECCAK_CHI(P, B) KECCAK_CHI(Q, G) KECCAK_CHI(S, H)                                 \
    Pa = _mm_xor_si128(Pa, _mm_load_si128(reinterpret_cast<const __m128i*>(            \
                               &kRoundConstants[round])));                             \
  }
// clang-format on

#define KECCAK_LOAD_COLUMN(c, x)                                                             \
  __m128i P##c = _mm_unpacklo_epi64(LoadLane(state + (x)), LoadLane(state + (x) + 5));       \
  __m128i Q##c = _mm_unpacklo_epi64(LoadLane(state + (x) + 10), LoadLane(state + (x) + 15)); \
  __m128i S##c = _mm_set1_epi64x(static_cast<long long>(state[(x) + 20]));
#define KECCAK_XOR_COLUMN(c, x)                                                                   \
  P##c = _mm_xor_si128(P##c, BlockPair(data, lanes, (x), (x) + 5));                               \
  if (lanes > (x) + 10) {                                                                         \
    Q##c = _mm_xor_si128(Q##c, BlockPair(data, lanes, (x) + 10, (x) + 15));                       \
    if (lanes > (x) + 20) S##c = _mm_xor_si128(S##c, BlockPair(data, lanes, (x) + 20, (x) + 20)); \
  }
#define KECCAK_STORE_COLUMN(c, x)                                                          \
  _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (x)), P##c);                         \
  _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (x) + 5), KECCAK_HIGH(P##c, P##c));  \
  _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (x) + 10), Q##c);                    \
  _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (x) + 15), KECCAK_HIGH(Q##c, Q##c)); \
  _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (x) + 20), S##c);

[[gnu::target("avx512f,avx512vl")]] void KeccakAbsorbBlocksAvx512RowPairs(std::uint64_t* state,
                                                                          const std::uint8_t* data,
                                                                          std::size_t lanes,
                                                                          std::size_t blocks) {
  KECCAK_COLUMNS(KECCAK_LOAD_COLUMN)
  for (; blocks > 0; --blocks, data += 8 * lanes) {
    KECCAK_COLUMNS(KECCAK_XOR_COLUMN)
    // Two rounds per pass: unrolling all 24 measured no faster and slower under load.
#pragma GCC unroll 2
    for (int round = 0; round < 24; ++round) KECCAK_ROUND_ROW_PAIRS(round)
  }
  KECCAK_COLUMNS(KECCAK_STORE_COLUMN)
}

#endif
