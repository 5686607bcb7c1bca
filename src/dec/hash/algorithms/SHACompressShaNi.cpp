// The SHA-NI forms of the SHA-1 and SHA-256 compression functions. Only this file is
// compiled for the SHA extensions; callers choose it after checking CpuFeatures().SHANI.

#include <immintrin.h>

#include <utility>

#include "dec/hash/algorithms/SHACompress.h"

// Turns on the instruction sets for the function that carries it. The templates need it as well as
// the entry points, because an intrinsic can be inlined only into a function whose target includes
// its instructions.
#define MORVEX_SHANI __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// One group of four SHA-1 rounds; message block M[G % 4] is final here and the schedule of
// the later groups advances (msg2 completes the next group, msg1 and xor prepare later ones).
template <int G>
MORVEX_SHANI inline void Sha1Group(__m128i& abcd, __m128i (&e)[2], __m128i (&m)[4]) {
  // The two slots of e take turns: one feeds this group, the other receives the state before it,
  // from which the next group derives its E.
  __m128i& current = e[G & 1];
  if constexpr (G == 0) {
    // Group 0 adds E directly. Later groups find an old abcd in the slot instead, and sha1nexte
    // rotates its top lane by 30 bits before adding the message words.
    current = _mm_add_epi32(current, m[0]);
  } else {
    current = _mm_sha1nexte_epu32(current, m[G % 4]);
  }
  // Must come before sha1rnds4 overwrites abcd.
  e[(G + 1) & 1] = abcd;
  // The group ranges cover exactly groups 4 to 19, whose words are computed. Group 4, for example,
  // gets msg1 in group 1, the xor in group 2 and msg2 here in group 3; group 19 gets them in 16,
  // 17 and 18.
  if constexpr (G >= 3 && G <= 18) m[(G + 1) % 4] = _mm_sha1msg2_epu32(m[(G + 1) % 4], m[G % 4]);
  // G / 5 selects the round function and constant, which change every 20 rounds: groups 0-4 give
  // 0, groups 15-19 give 3.
  abcd = _mm_sha1rnds4_epu32(abcd, current, G / 5);
  if constexpr (G >= 1 && G <= 16) m[(G + 3) % 4] = _mm_sha1msg1_epu32(m[(G + 3) % 4], m[G % 4]);
  if constexpr (G >= 2 && G <= 17) m[(G + 2) % 4] = _mm_xor_si128(m[(G + 2) % 4], m[G % 4]);
}

// The comma fold runs the groups strictly in ascending order, which the schedule kept in m relies
// on.
template <int... G>
MORVEX_SHANI inline void Sha1Groups(__m128i& abcd, __m128i (&e)[2], __m128i (&m)[4],
                                    std::integer_sequence<int, G...>) {
  (Sha1Group<G>(abcd, e, m), ...);
}

// One group of four SHA-256 rounds on message block M[G % 4], advancing the schedule.
template <int G>
MORVEX_SHANI inline void Sha256Group(__m128i& state0, __m128i& state1, __m128i (&m)[4]) {
  __m128i msg = _mm_add_epi32(
      m[G % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&SHA256RoundConstants[4 * G])));
  // Two rounds yield the new ABEF, while the old ABEF serves as the new CDGH. So the result goes
  // into state1, and the second call below swaps the roles back.
  state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
  if constexpr (G >= 3 && G <= 14) {
    // The words seven places back: for G = 3 this picks W[9] to W[12], needed for W[16] to W[19].
    // It has to read m[(G + 3) % 4] before msg1 overwrites that block at the end of the group.
    const __m128i tail = _mm_alignr_epi8(m[G % 4], m[(G + 3) % 4], 4);
    m[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(m[(G + 1) % 4], tail), m[G % 4]);
  }
  // sha256rnds2 takes its two inputs from the low half, so the upper two words move down.
  msg = _mm_shuffle_epi32(msg, 0x0E);
  state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
  if constexpr (G >= 1 && G <= 12) m[(G + 3) % 4] = _mm_sha256msg1_epu32(m[(G + 3) % 4], m[G % 4]);
}

template <int... G>
MORVEX_SHANI inline void Sha256Groups(__m128i& state0, __m128i& state1, __m128i (&m)[4],
                                      std::integer_sequence<int, G...>) {
  (Sha256Group<G>(state0, state1, m), ...);
}

}  // namespace

// Works with a in the top lane of abcd and E in the top lane of its own vector. A count of zero
// stores the state back unchanged.
MORVEX_SHANI void SHA1CompressShaNi(std::uint32_t state[5], const std::uint8_t* p,
                                    std::size_t count) {
  // Reverses all 16 bytes, which makes the words big-endian and also puts the first word in the
  // top lane, where the SHA-1 instructions expect it.
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; count > 0; --count, p += 64) {
    const __m128i abcdSave = abcd, eSave = e0;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), byteSwap);
    __m128i e[2] = {e0, _mm_setzero_si128()};
    Sha1Groups(abcd, e, m, std::make_integer_sequence<int, 20>());
    // After group 19, e[0] holds the state from before that group; its rotated top lane is the
    // final E, and the saved E is added in the same step.
    e0 = _mm_sha1nexte_epu32(e[0], eSave);
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

MORVEX_SHANI void SHA256CompressShaNi(std::uint32_t state[8], const std::uint8_t* p,
                                      std::size_t count) {
  // Swaps the bytes inside each word but keeps the word order, unlike the full reversal in the
  // SHA-1 function.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  const __m128i dcba =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);  // CDAB
  const __m128i efgh =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  // sha256rnds2 wants the state split as ABEF and CDGH, not as the ABCD and EFGH of the array.
  __m128i state0 = _mm_alignr_epi8(dcba, efgh, 8);     // ABEF
  __m128i state1 = _mm_blend_epi16(efgh, dcba, 0xF0);  // CDGH
  for (; count > 0; --count, p += 64) {
    const __m128i save0 = state0, save1 = state1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] =
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), byteSwap);
    Sha256Groups(state0, state1, m, std::make_integer_sequence<int, 16>());
    state0 = _mm_add_epi32(state0, save0);
    state1 = _mm_add_epi32(state1, save1);
  }
  // Undoes the regrouping: lanes a b e f and g h c d are recombined into a b c d and e f g h.
  const __m128i feba = _mm_shuffle_epi32(state0, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(state1, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
