// GHASH with carry-less multiplication. Field elements are kept byte-reversed, so that
// the 128-bit register holds the bit-reflected polynomial (x^0 in the top bit). In that
// form a carry-less product comes out shifted by one bit; instead of shifting every
// product back, the key is stored pre-multiplied by that shift ("H << 1 mod P"), and the
// 256-bit product is folded with two multiplications by the reflected reduction constant.
// Four blocks are multiplied by H^4..H^1 and summed before a single reduction.
#if defined(__x86_64__)

#include "dec/cipher/DECGHashClmul.h"

#include <immintrin.h>

#define MORVEX_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

namespace {

// x^128 = x^7 + x^2 + x + 1, reflected and aligned to the top of a 64-bit lane.
constexpr long long ReductionConstant = static_cast<long long>(0xC200000000000000ULL);

MORVEX_CLMUL_TARGET inline __m128i ByteReverse(__m128i v) {
  return _mm_shuffle_epi8(v, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

MORVEX_CLMUL_TARGET inline __m128i LoadReflected(const std::uint8_t* p) {
  return ByteReverse(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

MORVEX_CLMUL_TARGET inline __m128i SwapHalves(__m128i v) { return _mm_shuffle_epi32(v, 0x4E); }

// Reduces the 256-bit product (high, low) to 128 bits.
MORVEX_CLMUL_TARGET inline __m128i Reduce(__m128i high, __m128i low) {
  const __m128i poly = _mm_set_epi64x(0, ReductionConstant);
  __m128i fold = SwapHalves(low) ^ _mm_clmulepi64_si128(low, poly, 0x00);
  fold = SwapHalves(fold) ^ _mm_clmulepi64_si128(fold, poly, 0x00);
  return high ^ fold;
}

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
  const __m128i middle = sum.middle ^ sum.low ^ sum.high;
  return Reduce(sum.high ^ _mm_srli_si128(middle, 8), sum.low ^ _mm_slli_si128(middle, 8));
}

MORVEX_CLMUL_TARGET inline __m128i Multiply(__m128i a, __m128i key, __m128i keyHalves) {
  TProduct sum{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
  Accumulate<0x00>(sum, a, key, keyHalves);
  return Finish(sum);
}

// The reflected element times x, reduced: the form the multiplier expects of a key.
void StoreShiftedKey(__m128i reflected, std::uint64_t* out) {
  alignas(16) std::uint64_t words[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(words), reflected);
  std::uint64_t lo = words[0], hi = words[1];
  const std::uint64_t mask = 0 - (hi >> 63);
  hi = (hi << 1) | (lo >> 63);
  lo <<= 1;
  out[0] = lo ^ (mask & 1u);
  out[1] = hi ^ (mask & 0xC200000000000000ULL);
}

}  // namespace

// Key layout, in 64-bit words: [0..7] the shifted H^1..H^4 (low lane first), [8..9]
// lo ^ hi of H^1 and H^2, [10..11] the same of H^3 and H^4.
MORVEX_CLMUL_TARGET void GHashClmulSetKey(const std::uint8_t h[16], std::uint64_t* key) {
  __m128i* powers = reinterpret_cast<__m128i*>(key);
  const __m128i reflected = LoadReflected(h);
  StoreShiftedKey(reflected, key);
  auto halves = [](__m128i k) { return k ^ SwapHalves(k); };
  __m128i power = reflected;
  for (int i = 1; i < 4; ++i) {
    power = Multiply(power, powers[0], halves(powers[0]));
    StoreShiftedKey(power, key + 2 * i);
  }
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
  for (; blocks > 0; --blocks, data += 16) y = Multiply(y ^ LoadReflected(data), h1, halves12);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), ByteReverse(y));
}

#endif
