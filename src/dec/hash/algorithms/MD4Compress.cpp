/*
 * Both transforms load the block into sixteen words, run their rounds on copies of the chaining
 * words and add the results back into the state. They share the register rotation, but MD5 adds b
 * after rotating the sum and takes a separate constant for each step, where MD4 has one per round.
 */
#include "dec/hash/algorithms/MD4Compress.h"

#include <bit>

#include "dec/hash/algorithms/MD5SineTable.h"
#include "platform/ByteOrder.h"

namespace {

void LoadWords(std::uint32_t x[16], const std::uint8_t* block) {
  for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
}

// One step of either algorithm; the registers rotate one place per step.
inline void Rotate(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                   std::uint32_t t) {
  // The new value t was computed before the call, so shifting from the oldest register onward
  // loses nothing. After four steps each name holds its own role again, hence shift tables of
  // four.
  a = d, d = c, c = b, b = t;
}

}  // namespace

void MD4Transform(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t x[16];
  LoadWords(x, block);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  static constexpr int kShift[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
  static constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i)
    Rotate(a, b, c, d, std::rotl(a + ((b & c) | (~b & d)) + x[i], kShift[0][i % 4]));
#pragma GCC unroll 16
  // The index walks the words by columns of a 4 by 4 grid: 0, 4, 8, 12, then 1, 5, 9, 13.
  for (int i = 0; i < 16; ++i)
    Rotate(a, b, c, d,
           std::rotl(a + ((b & c) | (b & d) | (c & d)) + x[(i % 4) * 4 + i / 4] + 0x5a827999,
                     kShift[1][i % 4]));
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i)
    Rotate(a, b, c, d, std::rotl(a + (b ^ c ^ d) + x[kOrder3[i]] + 0x6ed9eba1, kShift[2][i % 4]));
  state[0] += a, state[1] += b, state[2] += c, state[3] += d;
}

void MD5Transform(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t x[16];
  LoadWords(x, block);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  static constexpr int kShift[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  const std::uint32_t* t = MD5SineTable;
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i)
    Rotate(a, b, c, d, b + std::rotl(a + ((b & c) | (~b & d)) + x[i] + t[i], kShift[0][i % 4]));
#pragma GCC unroll 16
  // The word index advances by 5 modulo 16, starting 1, 6, 11, 0; the later rounds advance by 3
  // from 5 and by 7 from 0.
  for (int i = 16; i < 32; ++i)
    Rotate(a, b, c, d,
           b + std::rotl(a + ((d & b) | (~d & c)) + x[(5 * i + 1) % 16] + t[i], kShift[1][i % 4]));
#pragma GCC unroll 16
  for (int i = 32; i < 48; ++i)
    Rotate(a, b, c, d,
           b + std::rotl(a + (b ^ c ^ d) + x[(3 * i + 5) % 16] + t[i], kShift[2][i % 4]));
#pragma GCC unroll 16
  for (int i = 48; i < 64; ++i)
    Rotate(a, b, c, d,
           b + std::rotl(a + (c ^ (b | ~d)) + x[(7 * i) % 16] + t[i], kShift[3][i % 4]));
  state[0] += a, state[1] += b, state[2] += c, state[3] += d;
}
