/*
 * Each transform copies the chaining words into a left and a right line, and Lines runs both over
 * the same message words, one round of each at a time. The lines differ in word order, rotations,
 * constants and the order of their boolean functions. The narrow variants start both lines from
 * the same words and fold the two results crosswise into the state. The wide ones give each line
 * its own half of the state, and only the register swaps between rounds let the halves influence
 * each other.
 */
#include "dec/hash/algorithms/RipeMDCompress.h"

#include <bit>
#include <utility>

#include "platform/ByteOrder.h"

namespace {

// Word selection and rotation amounts of the left and right lines, round after round.
constexpr std::uint8_t kOrderLeft[80] = {
    0,  1, 2,  3, 4,  5,  6, 7,  8, 9,  10, 11, 12, 13, 14, 15, 7,  4,  13, 1,
    10, 6, 15, 3, 12, 0,  9, 5,  2, 14, 11, 8,  3,  10, 14, 4,  9,  15, 8,  1,
    2,  7, 0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15,
    14, 5, 6,  2, 4,  0,  5, 9,  7, 12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
// A round starts every 16 entries, not at each source row of 20. Each run of sixteen, in both
// order tables, is a permutation of 0 to 15, so a line uses every message word once per round.
// Four-register lines read the first 64 entries only.
constexpr std::uint8_t kOrderRight[80] = {
    5,  14, 7,  0,  9,  2,  11, 4,  13, 6, 15, 8, 1,  10, 3,  12, 6, 11, 3, 7,
    0,  13, 5,  10, 14, 15, 8,  12, 4,  9, 1,  2, 15, 5,  1,  3,  7, 14, 6, 9,
    11, 8,  12, 2,  10, 0,  4,  13, 8,  6, 4,  1, 3,  11, 15, 0,  5, 12, 2, 13,
    9,  7,  10, 14, 12, 15, 10, 4,  1,  5, 8,  7, 6,  2,  13, 14, 0, 3,  9, 11};
constexpr std::uint8_t kShiftLeft[80] = {
    11, 14, 15, 12, 5, 8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13,
    11, 9,  7,  15, 7, 12, 15, 9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15,
    14, 8,  13, 6,  5, 12, 7,  5,  11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,
    8,  6,  5,  12, 9, 15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
constexpr std::uint8_t kShiftRight[80] = {
    8,  9,  9,  11, 13, 15, 15, 5, 7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,
    12, 8,  9,  11, 7,  7,  12, 7, 6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14,
    12, 13, 5,  14, 13, 13, 7,  5, 15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,
    12, 5,  15, 8,  8,  5,  12, 9, 12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
constexpr std::uint32_t kConstLeft[5] = {0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc,
                                         0xa953fd4e};
// The right line's last round adds zero, which is the fourth round with four registers but the
// fifth with five, so the two widths need separate tables.
constexpr std::uint32_t kConstRight4[4] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000};
constexpr std::uint32_t kConstRight5[5] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9,
                                           0x00000000};

template <int J>
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  if constexpr (J == 0) return x ^ y ^ z;
  if constexpr (J == 1) return (x & y) | (~x & z);
  if constexpr (J == 2) return (x | ~y) ^ z;
  if constexpr (J == 3) return (x & z) | (y & ~z);
  if constexpr (J == 4) return x ^ (y | ~z);
}

// Sixteen steps of one line with boolean function J. The registers are kept by role
// (v[0] is A, ...), so after a round of the five-register line the variables of the
// published description have moved one place on.
template <int N, int J>
inline void Round(std::uint32_t v[N], const std::uint32_t x[16], const std::uint8_t* order,
                  const std::uint8_t* shift, std::uint32_t k) {
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    if constexpr (N == 4) {
      // The four-register step has no fifth register to add and no extra rotation by 10 on the way
      // through.
      const std::uint32_t t = std::rotl(v[0] + F<J>(v[1], v[2], v[3]) + x[order[i]] + k, shift[i]);
      v[0] = v[3], v[3] = v[2], v[2] = v[1], v[1] = t;
    } else {
      const std::uint32_t t =
          std::rotl(v[0] + F<J>(v[1], v[2], v[3]) + x[order[i]] + k, shift[i]) + v[4];
      // The moves run from the oldest register down, so each value is read before it is
      // overwritten; t was taken from the old values beforehand.
      v[0] = v[4], v[4] = v[3], v[3] = std::rotl(v[2], 10), v[2] = v[1], v[1] = t;
    }
  }
}

template <int N, int R>
inline void BothLines(std::uint32_t left[N], std::uint32_t right[N], const std::uint32_t x[16]) {
  const std::uint32_t* kRight = N == 4 ? kConstRight4 : kConstRight5;
  Round<N, R>(left, x, kOrderLeft + 16 * R, kShiftLeft + 16 * R, kConstLeft[R]);
  // The right line takes the boolean functions in reverse: with five registers round 0 uses F<4>
  // on the right and F<0> on the left, with four registers F<3>.
  Round<N, N - 1 - R>(right, x, kOrderRight + 16 * R, kShiftRight + 16 * R, kRight[R]);
}

// Runs all rounds. The wide variants swap one register between the lines after each
// round: A after the first, B after the second, and so on (variables of the published
// description, whose roles have moved on by then).
template <int N, bool Wide>
inline void Lines(std::uint32_t left[N], std::uint32_t right[N], const std::uint8_t* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
  auto after = [&](int round) {
    if constexpr (Wide) {
      // A variable moves up one role per step, so variable number round sits 16 * (round + 1)
      // places further on. With five registers this gives roles 1, 3, 0, 2, 4; with four it is
      // simply the round number, as 16 is a multiple of 4.
      const int role = (round + 16 * (round + 1)) % N;
      std::swap(left[role], right[role]);
    }
  };
  BothLines<N, 0>(left, right, x), after(0);
  BothLines<N, 1>(left, right, x), after(1);
  BothLines<N, 2>(left, right, x), after(2);
  BothLines<N, 3>(left, right, x), after(3);
  if constexpr (N == 5) BothLines<N, 4>(left, right, x), after(4);
}

}  // namespace

void RipeMD128Transform(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t l[4] = {state[0], state[1], state[2], state[3]};
  std::uint32_t r[4] = {state[0], state[1], state[2], state[3]};
  Lines<4, false>(l, r, block);
  // The new first word waits in t because the old state[0] is still needed for state[3]; each
  // other word is overwritten only after its old value has been used.
  const std::uint32_t t = state[1] + l[2] + r[3];
  state[1] = state[2] + l[3] + r[0];
  state[2] = state[3] + l[0] + r[1];
  state[3] = state[0] + l[1] + r[2];
  state[0] = t;
}

void RipeMD160Transform(std::uint32_t state[5], const std::uint8_t* block) {
  std::uint32_t l[5] = {state[0], state[1], state[2], state[3], state[4]};
  std::uint32_t r[5] = {state[0], state[1], state[2], state[3], state[4]};
  Lines<5, false>(l, r, block);
  const std::uint32_t t = state[1] + l[2] + r[3];
  state[1] = state[2] + l[3] + r[4];
  state[2] = state[3] + l[4] + r[0];
  state[3] = state[4] + l[0] + r[1];
  state[4] = state[0] + l[1] + r[2];
  state[0] = t;
}

void RipeMD256Transform(std::uint32_t state[8], const std::uint8_t* block) {
  std::uint32_t l[4] = {state[0], state[1], state[2], state[3]};
  std::uint32_t r[4] = {state[4], state[5], state[6], state[7]};
  Lines<4, true>(l, r, block);
  // Each line is added to its own half without crossing, so the digest words stay in line order.
  for (int i = 0; i < 4; ++i) state[i] += l[i], state[4 + i] += r[i];
}

void RipeMD320Transform(std::uint32_t state[10], const std::uint8_t* block) {
  std::uint32_t l[5] = {state[0], state[1], state[2], state[3], state[4]};
  std::uint32_t r[5] = {state[5], state[6], state[7], state[8], state[9]};
  Lines<5, true>(l, r, block);
  for (int i = 0; i < 5; ++i) state[i] += l[i], state[5 + i] += r[i];
}
