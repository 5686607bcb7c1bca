// GHASH with carry-less multiplication (see DECGHashClmulCore.h for the element form). Four
// blocks are multiplied by H^4..H^1 and summed before a single reduction; Karatsuba saves
// one of the four multiplications of each product.
#if defined(__x86_64__)

#include "dec/cipher/DECGHashClmul.h"

#include "dec/cipher/DECGHashClmulCore.h"

using namespace ghash_clmul;

namespace {

// Sum of partial Karatsuba products, then the reduction.
struct TProduct {
  __m128i low, high, middle;
};

// Accumulates a * key, where keyHalves holds key.lo ^ key.hi in the lane chosen by
// KaratsubaLane (0x00: low lane, 0x10: high lane).
template <int KaratsubaLane>
MORVEX_CLMUL_TARGET inline void Accumulate(TProduct& sum, __m128i a, __m128i key,
                                           __m128i keyHalves) {
  sum.low ^= _mm_clmulepi64_si128(a, key, 0x00);
  sum.high ^= _mm_clmulepi64_si128(a, key, 0x11);
  sum.middle ^= _mm_clmulepi64_si128(a ^ SwapHalves(a), keyHalves, KaratsubaLane);
}

MORVEX_CLMUL_TARGET inline __m128i Finish(const TProduct& sum) {
  return ReduceWithMiddle(sum.high, sum.middle ^ sum.low ^ sum.high, sum.low);
}

}  // namespace

// Key layout, in 64-bit words: [0..7] the shifted H^1..H^4 (low lane first), [8..9]
// lo ^ hi of H^1 and H^2, [10..11] the same of H^3 and H^4.
MORVEX_CLMUL_TARGET void GHashClmulSetKey(const std::uint8_t h[16], std::uint64_t* key) {
  __m128i* powers = reinterpret_cast<__m128i*>(key);
  StoreShiftedPowers(h, powers, 4);
  auto halves = [](__m128i k) MORVEX_CLMUL_TARGET { return k ^ SwapHalves(k); };
  powers[4] = _mm_unpacklo_epi64(halves(powers[0]), halves(powers[1]));
  powers[5] = _mm_unpacklo_epi64(halves(powers[2]), halves(powers[3]));
}

MORVEX_CLMUL_TARGET void GHashClmulAbsorb(const std::uint64_t* key, std::uint8_t state[16],
                                          const std::uint8_t* data, std::size_t blocks) {
  const __m128i* powers = reinterpret_cast<const __m128i*>(key);
  const __m128i h1 = powers[0], h2 = powers[1], h3 = powers[2], h4 = powers[3];
  const __m128i halves12 = powers[4], halves34 = powers[5];
  __m128i y = LoadReflected(state);
  for (; blocks >= 4; blocks -= 4, data += 64) {
    TProduct sum{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    Accumulate<0x10>(sum, y ^ LoadReflected(data), h4, halves34);
    Accumulate<0x00>(sum, LoadReflected(data + 16), h3, halves34);
    Accumulate<0x10>(sum, LoadReflected(data + 32), h2, halves12);
    Accumulate<0x00>(sum, LoadReflected(data + 48), h1, halves12);
    y = Finish(sum);
  }
  for (; blocks > 0; --blocks, data += 16) y = Multiply(y ^ LoadReflected(data), h1);
  StoreReflected(state, y);
}

#endif
