#pragma once
// GHASH four blocks to a ZMM register with VPCLMULQDQ (x86-64 only), the element form of
// DECGHashClmulCore.h in each 128-bit lane. Up to sixteen blocks are multiplied by the
// matching powers of H and summed before one reduction; the counter-mode pass of AES-GCM
// interleaves these steps with its AES rounds.
#if defined(__x86_64__)

#include <algorithm>
#include <cstddef>

#include "dec/cipher/DECGHashClmulCore.h"

#define MORVEX_GHASH_WIDE_TARGET \
  __attribute__((target("avx512f,avx512vl,avx512bw,vpclmulqdq,pclmul,sse4.1")))

namespace ghash_wide {

// The wide key holds the shifted H^16 .. H^1 in this order, 16 bytes each, so that a
// sixteen-block group multiplies block j by entry j and a shorter group of n blocks starts
// at entry 16 - n.
constexpr std::size_t GroupBlocks = 16;

// The three partial sums of the products lane by lane: low, cross and high halves.
struct TWideSum {
  __m512i low, middle, high;
};

MORVEX_GHASH_WIDE_TARGET inline TWideSum EmptySum() {
  return {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
}

// The broadcast and the extractions below use the zero-masked forms with a full mask: GCC 12's
// unmasked ones merge into an undefined register that -Wuninitialized reports.
MORVEX_GHASH_WIDE_TARGET inline __m512i BroadcastLanes(__m128i v) {
  return _mm512_maskz_broadcast_i32x4(static_cast<__mmask16>(0xFFFF), v);
}

MORVEX_GHASH_WIDE_TARGET inline __m512i ByteReverseLanes(__m512i v) {
  const __m512i order =
      BroadcastLanes(_mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  return _mm512_shuffle_epi8(v, order);
}

// Blocks data and powers of H in the four lanes; a zero lane adds nothing.
MORVEX_GHASH_WIDE_TARGET inline void Accumulate(TWideSum& sum, __m512i data, __m512i powers) {
  sum.low ^= _mm512_clmulepi64_epi128(data, powers, 0x00);
  sum.high ^= _mm512_clmulepi64_epi128(data, powers, 0x11);
  sum.middle = _mm512_ternarylogic_epi64(sum.middle, _mm512_clmulepi64_epi128(data, powers, 0x01),
                                         _mm512_clmulepi64_epi128(data, powers, 0x10), 0x96);
}

template <int Half>
MORVEX_GHASH_WIDE_TARGET inline __m256i HalfOf(__m512i v) {
  return _mm512_maskz_extracti64x4_epi64(static_cast<__mmask8>(0xF), v, Half);
}

MORVEX_GHASH_WIDE_TARGET inline __m128i SumLanes(__m512i v) {
  const __m256i half = HalfOf<0>(v) ^ HalfOf<1>(v);
  return _mm256_castsi256_si128(half) ^ _mm256_extracti128_si256(half, 1);
}

// The reduced sum of all products, reflected.
MORVEX_GHASH_WIDE_TARGET inline __m128i Finish(const TWideSum& sum) {
  return ghash_clmul::ReduceWithMiddle(SumLanes(sum.high), SumLanes(sum.middle), SumLanes(sum.low));
}

// Adds the running hash (reflected) to the first block of a group.
MORVEX_GHASH_WIDE_TARGET inline __m512i WithState(__m512i firstBlocks, __m128i y) {
  return firstBlocks ^ _mm512_zextsi128_si512(y);
}

// GHASH of Blocks (1 to 16) blocks from memory onto the reflected state Y.
MORVEX_GHASH_WIDE_TARGET inline __m128i AbsorbGroup(const std::uint8_t* widePowers, __m128i y,
                                                    const std::uint8_t* data, std::size_t blocks) {
  const std::uint8_t* powers = widePowers + 16 * (GroupBlocks - blocks);
  TWideSum sum = EmptySum();
  for (std::size_t lane = 0; lane < blocks; lane += 4) {
    const std::size_t inVector = std::min<std::size_t>(blocks - lane, 4);
    const __mmask8 mask = static_cast<__mmask8>((1u << (2 * inVector)) - 1);
    __m512i d = ByteReverseLanes(_mm512_maskz_loadu_epi64(mask, data + 16 * lane));
    if (lane == 0) d = WithState(d, y);
    Accumulate(sum, d, _mm512_maskz_loadu_epi64(mask, powers + 16 * lane));
  }
  return Finish(sum);
}

}  // namespace ghash_wide

#endif
