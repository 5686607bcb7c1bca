// Keccak-f[1600] on AVX-512VL. The 32 vector registers hold all 25 lanes (one lane in
// the low half of each), so the state rarely leaves the registers; VPTERNLOGQ computes the
// three-input XORs of theta and the whole of chi, and VPROLQ the rotations.
#if defined(__x86_64__)

#include <immintrin.h>

#include "dec/hash/algorithms/KeccakEngines.h"
#include "dec/hash/algorithms/KeccakLanes.h"

namespace {

constexpr int Xor3 = 0x96;           // a ^ b ^ c
constexpr int AndNotThenXor = 0xD2;  // a ^ (~b & c)

// g++ emits VPROLQ even for a count of 0, which costs a slot on the two rotating pipes.
template <int count>
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline __m128i RotateLane(__m128i lane) {
  if constexpr (count == 0)
    return lane;
  else
    return _mm_rol_epi64(lane, count);
}

}  // namespace

// clang-format off
// rho, pi and chi by output row: X(row, then for each of its five positions the lane that
// moves there and its rotation).
#define KECCAK_OUTPUT_ROWS(X, A, E)                  \
  X(A, E, b, ba, 0, ge, 44, ki, 43, mo, 21, su, 14)  \
  X(A, E, g, bo, 28, gu, 20, ka, 3, me, 45, si, 61)  \
  X(A, E, k, be, 1, gi, 6, ko, 25, mu, 8, sa, 18)    \
  X(A, E, m, bu, 27, ga, 36, ke, 10, mi, 15, so, 56) \
  X(A, E, s, bi, 62, go, 55, ku, 39, ma, 41, se, 2)

// The two-input XORs come first and last because VPTERNLOGQ overwrites its first source:
// the lanes stay live for theta, so a three-input first step would cost a register copy.
#define KECCAK_PARITY(A, c)                                                            \
  const __m128i C##c = _mm_xor_si128(                                                  \
      _mm_ternarylogic_epi64(_mm_xor_si128(A##b##c, A##g##c), A##k##c, A##m##c, Xor3), \
      A##s##c);
#define KECCAK_THETA(A, c, left, right)                                   \
  {                                                                       \
    const __m128i D = _mm_xor_si128(C##left, _mm_rol_epi64(C##right, 1)); \
    A##b##c = _mm_xor_si128(A##b##c, D);                                  \
    A##g##c = _mm_xor_si128(A##g##c, D);                                  \
    A##k##c = _mm_xor_si128(A##k##c, D);                                  \
    A##m##c = _mm_xor_si128(A##m##c, D);                                  \
    A##s##c = _mm_xor_si128(A##s##c, D);                                  \
  }
#define KECCAK_RHO_PI_CHI(A, E, r, l0, r0, l1, r1, l2, r2, l3, r3, l4, r4) \
  {                                                                        \
    const __m128i B0 = RotateLane<r0>(A##l0), B1 = RotateLane<r1>(A##l1);  \
    const __m128i B2 = RotateLane<r2>(A##l2), B3 = RotateLane<r3>(A##l3);  \
    const __m128i B4 = RotateLane<r4>(A##l4);                              \
    E##r##a = _mm_ternarylogic_epi64(B0, B1, B2, AndNotThenXor);           \
    E##r##e = _mm_ternarylogic_epi64(B1, B2, B3, AndNotThenXor);           \
    E##r##i = _mm_ternarylogic_epi64(B2, B3, B4, AndNotThenXor);           \
    E##r##o = _mm_ternarylogic_epi64(B3, B4, B0, AndNotThenXor);           \
    E##r##u = _mm_ternarylogic_epi64(B4, B0, B1, AndNotThenXor);           \
  }
#define KECCAK_ROUND_AVX512(A, E, rc)                                                   \
  {                                                                                     \
    KECCAK_PARITY(A, a) KECCAK_PARITY(A, e) KECCAK_PARITY(A, i) KECCAK_PARITY(A, o)     \
    KECCAK_PARITY(A, u)                                                                 \
    KECCAK_THETA(A, a, u, e) KECCAK_THETA(A, e, a, i) KECCAK_THETA(A, i, e, o)          \
    KECCAK_THETA(A, o, i, u) KECCAK_THETA(A, u, o, a)                                   \
    KECCAK_OUTPUT_ROWS(KECCAK_RHO_PI_CHI, A, E)                                         \
    E##ba = _mm_xor_si128(E##ba, _mm_cvtsi64_si128(static_cast<long long>(rc)));        \
  }
// clang-format on

#define KECCAK_LOAD_LANE(n, i, c) \
  __m128i A##n = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(state + (i))), E##n;
#define KECCAK_XOR_LANE(n, i, c) \
  if (lanes > (i))               \
    A##n = _mm_xor_si128(A##n, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + 8 * (i))));
#define KECCAK_STORE_LANE(n, i, c) _mm_storel_epi64(reinterpret_cast<__m128i*>(state + (i)), A##n);

[[gnu::target("avx512f,avx512vl")]] void KeccakAbsorbBlocksAvx512(std::uint64_t* state,
                                                                  const std::uint8_t* data,
                                                                  std::size_t lanes,
                                                                  std::size_t blocks) {
  KECCAK_LANES(KECCAK_LOAD_LANE)
  for (; blocks > 0; --blocks, data += 8 * lanes) {
    KECCAK_LANES(KECCAK_XOR_LANE)
#pragma GCC unroll 12
    for (int round = 0; round < 24; round += 2) {
      KECCAK_ROUND_AVX512(A, E, KeccakRoundConstants[round])
      KECCAK_ROUND_AVX512(E, A, KeccakRoundConstants[round + 1])
    }
  }
  KECCAK_LANES(KECCAK_STORE_LANE)
}

#endif
