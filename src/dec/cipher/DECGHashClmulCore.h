#pragma once
// The 128-bit carry-less building blocks shared by the PCLMULQDQ and the VPCLMULQDQ paths of
// GHASH (x86-64 only). Field elements are kept byte-reversed, so that the 128-bit register
// holds the bit-reflected polynomial (x^0 in the top bit). In that form a carry-less product
// comes out shifted by one bit; instead of shifting every product back, a key is stored
// pre-multiplied by that shift ("H << 1 mod P"), and the 256-bit product is folded with two
// multiplications by the reflected reduction constant.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#define MORVEX_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

namespace ghash_clmul {

// x^128 = x^7 + x^2 + x + 1, reflected and aligned to the top of a 64-bit lane.
constexpr long long ReductionConstant = static_cast<long long>(0xC200000000000000ULL);

MORVEX_CLMUL_TARGET inline __m128i ByteReverse(__m128i v) {
  return _mm_shuffle_epi8(v, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

MORVEX_CLMUL_TARGET inline __m128i LoadReflected(const std::uint8_t* p) {
  return ByteReverse(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

MORVEX_CLMUL_TARGET inline void StoreReflected(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), ByteReverse(v));
}

MORVEX_CLMUL_TARGET inline __m128i SwapHalves(__m128i v) { return _mm_shuffle_epi32(v, 0x4E); }

// Reduces the 256-bit product (high, low) to 128 bits.
MORVEX_CLMUL_TARGET inline __m128i Reduce(__m128i high, __m128i low) {
  const __m128i poly = _mm_set_epi64x(0, ReductionConstant);
  __m128i fold = SwapHalves(low) ^ _mm_clmulepi64_si128(low, poly, 0x00);
  fold = SwapHalves(fold) ^ _mm_clmulepi64_si128(fold, poly, 0x00);
  return high ^ fold;
}

// Reduces a product whose middle term (the sum of the two cross products) is still apart.
MORVEX_CLMUL_TARGET inline __m128i ReduceWithMiddle(__m128i high, __m128i middle, __m128i low) {
  return Reduce(high ^ _mm_srli_si128(middle, 8), low ^ _mm_slli_si128(middle, 8));
}

// The reflected product a * key, for a key in the shifted form.
MORVEX_CLMUL_TARGET inline __m128i Multiply(__m128i a, __m128i key) {
  const __m128i middle = _mm_clmulepi64_si128(a, key, 0x01) ^ _mm_clmulepi64_si128(a, key, 0x10);
  return ReduceWithMiddle(_mm_clmulepi64_si128(a, key, 0x11), middle,
                          _mm_clmulepi64_si128(a, key, 0x00));
}

// The reflected element times x, reduced: the form the multipliers expect of a key.
MORVEX_CLMUL_TARGET inline __m128i ShiftedKey(__m128i reflected) {
  alignas(16) std::uint64_t words[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(words), reflected);
  std::uint64_t lo = words[0], hi = words[1];
  const std::uint64_t mask = 0 - (hi >> 63);
  hi = (hi << 1) | (lo >> 63);
  lo <<= 1;
  lo ^= mask & 1u;
  hi ^= mask & 0xC200000000000000ULL;
  return _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo));
}

// Stores H^1 .. H^Count (H in GCM byte order) in the shifted form, 16 bytes each, ascending.
MORVEX_CLMUL_TARGET inline void StoreShiftedPowers(const std::uint8_t h[16], __m128i* out,
                                                   int count) {
  const __m128i reflected = LoadReflected(h);
  const __m128i key = ShiftedKey(reflected);
  __m128i power = reflected;
  _mm_storeu_si128(out, key);
  for (int i = 1; i < count; ++i) {
    power = Multiply(power, key);
    _mm_storeu_si128(out + i, ShiftedKey(power));
  }
}

}  // namespace ghash_clmul

#endif
