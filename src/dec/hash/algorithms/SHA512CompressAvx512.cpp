// SHA-512 with its message schedule in AVX-512VL registers: two words per vector, computed
// for the next sixteen rounds while the scalar rounds of the current ones run, so the
// schedule costs almost nothing beside the round chain. Only this file is compiled for
// AVX-512VL and BMI2; callers check CpuFeatures() first.

#include <immintrin.h>

#include <utility>

#include "dec/hash/algorithms/SHA2Rounds.h"
#include "dec/hash/algorithms/SHACompress.h"

#define MORVEX_AVX512 __attribute__((target("avx512f,avx512vl,bmi2")))

namespace {

// X holds the last sixteen message words as pairs (W[2k], W[2k+1]), ring-indexed. Replaces
// pair K by the next pair: W[i] = s1(W[i-2]) + W[i-7] + s0(W[i-15]) + W[i-16].
template <int K>
MORVEX_AVX512 inline void NextPair(__m128i (&x)[8]) {
  const __m128i w16 = x[K];
  const __m128i w15 = _mm_alignr_epi8(x[(K + 1) & 7], x[K], 8);
  const __m128i w7 = _mm_alignr_epi8(x[(K + 5) & 7], x[(K + 4) & 7], 8);
  const __m128i w2 = x[(K + 7) & 7];
  const __m128i s0 = _mm_ternarylogic_epi64(_mm_ror_epi64(w15, 1), _mm_ror_epi64(w15, 8),
                                            _mm_srli_epi64(w15, 7), 0x96);
  const __m128i s1 = _mm_ternarylogic_epi64(_mm_ror_epi64(w2, 19), _mm_ror_epi64(w2, 61),
                                            _mm_srli_epi64(w2, 6), 0x96);
  x[K] = _mm_add_epi64(_mm_add_epi64(w16, s0), _mm_add_epi64(w7, s1));
}

MORVEX_AVX512 inline void StoreWordsPlusConstants(std::uint64_t* out, __m128i words, int round) {
  const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&SHA512RoundConstants[round]));
  _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi64(words, k));
}

// Eight rounds of group G (from round 16G + 8H on), after preparing the four pairs of the
// next group that they make room for. Batching the vector work ahead of the rounds lets
// the compiler keep the scalar chain in one piece. Forced inline: a group left as a call
// breaks the chain between groups.
template <int G, int H>
[[gnu::always_inline]] MORVEX_AVX512 inline void EightRounds(TSHA2Work<std::uint64_t>& s,
                                                             __m128i (&x)[8],
                                                             const std::uint64_t* wk,
                                                             std::uint64_t* nextWk) {
  if constexpr (G < 4) {
    [&]<int... K>(std::integer_sequence<int, K...>) MORVEX_AVX512 {
      ((NextPair<4 * H + K>(x), StoreWordsPlusConstants(nextWk + 2 * (4 * H + K), x[4 * H + K],
                                                        16 * (G + 1) + 2 * (4 * H + K))),
       ...);
    }
    (std::make_integer_sequence<int, 4>());
  }
  // The rounds read their words from memory, one load folded into an addition each, rather
  // than moving them over from the vector registers.
  asm volatile("" : : "r"(nextWk) : "memory");
  const std::uint64_t* w = wk + 8 * H;
  SHA2Round<0>(s, w[0]);
  SHA2Round<1>(s, w[1]);
  SHA2Round<2>(s, w[2]);
  SHA2Round<3>(s, w[3]);
  SHA2Round<4>(s, w[4]);
  SHA2Round<5>(s, w[5]);
  SHA2Round<6>(s, w[6]);
  SHA2Round<7>(s, w[7]);
}

template <int... G>
MORVEX_AVX512 inline void Groups(TSHA2Work<std::uint64_t>& s, __m128i (&x)[8],
                                 std::uint64_t (&wk)[2][16], std::integer_sequence<int, G...>) {
  ((EightRounds<G, 0>(s, x, wk[G & 1], wk[(G + 1) & 1]),
    EightRounds<G, 1>(s, x, wk[G & 1], wk[(G + 1) & 1])),
   ...);
}

}  // namespace

MORVEX_AVX512 void SHA512CompressAvx512(std::uint64_t state[8], const std::uint8_t* p,
                                        std::size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x08090a0b0c0d0e0fLL, 0x0001020304050607LL);
  for (; count > 0; --count, p += 128) {
    alignas(16) std::uint64_t wk[2][16];
    __m128i x[8];
    for (int k = 0; k < 8; ++k) {
      x[k] =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), byteSwap);
      StoreWordsPlusConstants(&wk[0][2 * k], x[k], 2 * k);
    }
    TSHA2Work<std::uint64_t> s;
    SHA2LoadWork(s, state);
    Groups(s, x, wk, std::make_integer_sequence<int, 5>());
    SHA2AddWork(state, s);
  }
}
