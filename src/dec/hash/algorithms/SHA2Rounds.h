#pragma once
// The SHA-2 round and message schedule (FIPS 180-4, 6.2 and 6.4) for both word sizes,
// shared by the portable compressions of SHA-256 and SHA-512 and the vector-scheduled one
// of SHA-512. Forced inline so that each caller compiles it for its own instruction set.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "dec/hash/algorithms/SHACompress.h"
#include "platform/ByteOrder.h"

// The rotation and shift counts of the four functions (FIPS 180-4, 4.1.2 and 4.1.3).
template <typename W>
struct TSHA2Functions;

template <>
struct TSHA2Functions<std::uint32_t> {
  static constexpr int BigSigma0[3] = {2, 13, 22}, BigSigma1[3] = {6, 11, 25};
  static constexpr int SmallSigma0[3] = {7, 18, 3}, SmallSigma1[3] = {17, 19, 10};
  static constexpr int Rounds = 64;
  static constexpr const std::uint32_t* Constants = SHA256RoundConstants;
  static std::uint32_t Load(const std::uint8_t* p) { return LoadBE32(p); }
};

template <>
struct TSHA2Functions<std::uint64_t> {
  static constexpr int BigSigma0[3] = {28, 34, 39}, BigSigma1[3] = {14, 18, 41};
  static constexpr int SmallSigma0[3] = {1, 8, 7}, SmallSigma1[3] = {19, 61, 6};
  static constexpr int Rounds = 80;
  static constexpr const std::uint64_t* Constants = SHA512RoundConstants;
  static std::uint64_t Load(const std::uint8_t* p) { return LoadBE64(p); }
};

// The eight working variables. The callers rotate their roles instead of moving them;
// BC carries b xor c from one round to the next, where it becomes the new a xor b.
template <typename W>
struct TSHA2Work {
  W v[8];
  W bc;
};

// One round on the roles a..h = v[(8 - R) % 8] .. with message word plus constant WK.
template <int R, typename W>
[[gnu::always_inline]] inline void SHA2Round(TSHA2Work<W>& s, W wk) {
  using F = TSHA2Functions<W>;
  W& a = s.v[(8 - R) & 7];
  const W b = s.v[(9 - R) & 7];
  W& d = s.v[(11 - R) & 7];
  const W e = s.v[(12 - R) & 7];
  const W f = s.v[(13 - R) & 7];
  const W g = s.v[(14 - R) & 7];
  W& h = s.v[(15 - R) & 7];
  const W s1 =
      std::rotr(e, F::BigSigma1[0]) ^ std::rotr(e, F::BigSigma1[1]) ^ std::rotr(e, F::BigSigma1[2]);
  const W ch = g ^ (e & (f ^ g));
  // The sum that waits for s1 comes last: the chain through e stays short.
  const W t1 = s1 + (ch + (h + wk));
  const W s0 =
      std::rotr(a, F::BigSigma0[0]) ^ std::rotr(a, F::BigSigma0[1]) ^ std::rotr(a, F::BigSigma0[2]);
  const W ab = a ^ b;
  const W maj = (ab & s.bc) ^ b;
  s.bc = ab;
  d += t1;
  h = t1 + s0 + maj;
}

template <typename W>
[[gnu::always_inline]] inline void SHA2LoadWork(TSHA2Work<W>& s, const W state[8]) {
  for (int i = 0; i < 8; ++i) s.v[i] = state[i];
  s.bc = state[1] ^ state[2];
}

template <typename W>
[[gnu::always_inline]] inline void SHA2AddWork(W state[8], const TSHA2Work<W>& s) {
  for (int i = 0; i < 8; ++i) state[i] += s.v[i];
}

// Message word I of the schedule in a ring of sixteen words, computed in place from I = 16
// on: W[i] = s1(W[i-2]) + W[i-7] + s0(W[i-15]) + W[i-16].
template <typename W>
[[gnu::always_inline]] inline W SHA2ScheduleWord(W (&w)[16], int i) {
  using F = TSHA2Functions<W>;
  if (i < 16) return w[i];
  const W w15 = w[(i + 1) & 15], w2 = w[(i + 14) & 15];
  const W s0 = std::rotr(w15, F::SmallSigma0[0]) ^ std::rotr(w15, F::SmallSigma0[1]) ^
               (w15 >> F::SmallSigma0[2]);
  const W s1 = std::rotr(w2, F::SmallSigma1[0]) ^ std::rotr(w2, F::SmallSigma1[1]) ^
               (w2 >> F::SmallSigma1[2]);
  w[i & 15] += s0 + w[(i + 9) & 15] + s1;
  return w[i & 15];
}

// Eight rounds from round I on, fully unrolled.
template <int I, typename W>
[[gnu::always_inline]] inline void SHA2EightRounds(TSHA2Work<W>& s, W (&w)[16]) {
  const W* k = TSHA2Functions<W>::Constants;
  SHA2Round<0>(s, k[I] + SHA2ScheduleWord(w, I));
  SHA2Round<1>(s, k[I + 1] + SHA2ScheduleWord(w, I + 1));
  SHA2Round<2>(s, k[I + 2] + SHA2ScheduleWord(w, I + 2));
  SHA2Round<3>(s, k[I + 3] + SHA2ScheduleWord(w, I + 3));
  SHA2Round<4>(s, k[I + 4] + SHA2ScheduleWord(w, I + 4));
  SHA2Round<5>(s, k[I + 5] + SHA2ScheduleWord(w, I + 5));
  SHA2Round<6>(s, k[I + 6] + SHA2ScheduleWord(w, I + 6));
  SHA2Round<7>(s, k[I + 7] + SHA2ScheduleWord(w, I + 7));
}

template <typename W, int... G>
[[gnu::always_inline]] inline void SHA2AllRounds(TSHA2Work<W>& s, W (&w)[16],
                                                 std::integer_sequence<int, G...>) {
  (SHA2EightRounds<8 * G>(s, w), ...);
}

// The portable compression of Count whole blocks of 16 words.
template <typename W>
void SHA2CompressPortable(W state[8], const std::uint8_t* p, std::size_t count) {
  using F = TSHA2Functions<W>;
  for (; count > 0; --count, p += 16 * sizeof(W)) {
    W w[16];
    for (int i = 0; i < 16; ++i) w[i] = F::Load(p + sizeof(W) * i);
    TSHA2Work<W> s;
    SHA2LoadWork(s, state);
    SHA2AllRounds(s, w, std::make_integer_sequence<int, F::Rounds / 8>());
    SHA2AddWork(state, s);
  }
}
