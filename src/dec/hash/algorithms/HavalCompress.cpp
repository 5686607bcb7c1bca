/*
 * Mixes one message block into eight chaining words and folds those words down to a shorter
 * digest. The public transforms fix the pass count at compile time. Transform runs the passes on a
 * copy of the state, each continuing from the registers the previous one left, and then adds the
 * copy back. HavalTailorOutput changes the chaining words in place, so it must come after the last
 * block.
 */
#include "dec/hash/algorithms/HavalCompress.h"

#include <bit>

#include "platform/ByteOrder.h"

namespace {

using W = std::uint32_t;

// The boolean functions F1..F5, arguments x6 ... x0 as in the publication.
template <int F>
inline W Phi(W x6, W x5, W x4, W x3, W x2, W x1, W x0) {
  // F is the pass number. RunPass has already applied the permutation, so x6 to x0 are places in
  // the formula, not register numbers.
  if constexpr (F == 1) return (x1 & (x4 ^ x0)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
  if constexpr (F == 2)
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ ((x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0);
  if constexpr (F == 3) return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
  if constexpr (F == 4)
    return (x4 & ((~x2 & x5) ^ (x3 | x6) ^ x1 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^
           x0;
  if constexpr (F == 5) return (x1 & (x4 ^ (x0 & x2 & x3))) ^ ((x2 ^ x0) & x5) ^ (x3 & x6) ^ x0;
}

// Which registers feed x6 ... x0 of the boolean function, per pass count and pass.
constexpr std::uint8_t kPermutation[3][5][7] = {
    {{1, 0, 3, 5, 6, 2, 4}, {4, 2, 1, 0, 5, 3, 6}, {6, 1, 2, 3, 4, 5, 0}},
    {{2, 6, 1, 4, 5, 3, 0}, {3, 5, 2, 0, 1, 6, 4}, {1, 4, 3, 6, 0, 2, 5}, {6, 4, 0, 5, 2, 1, 3}},
    {{3, 4, 1, 0, 5, 2, 6},
     {6, 2, 1, 0, 3, 4, 5},
     {2, 6, 0, 4, 3, 1, 5},
     {1, 5, 3, 2, 0, 4, 6},
     {2, 5, 0, 6, 4, 3, 1}}};

// The order in which each pass reads the 32 message words.
constexpr std::uint8_t kWordOrder[5][32] = {
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15}};

// One pass: 32 steps, each replacing register x7 and moving the others one place up.
// Registers live in t[] by role, offset by the step number, so nothing is copied.
template <int Passes, int Pass>
inline void RunPass(W t[8], const W x[32]) {
  // Tables for fewer passes have zero-filled rows at the end, so Pass must not exceed Passes.
  constexpr const std::uint8_t* p = kPermutation[Passes - 3][Pass - 1];
#pragma GCC unroll 32
  for (int i = 0; i < 32; ++i) {
    // Role r at step i lives in t[(r - i) mod 8]; x7 is replaced by the new value.
    auto reg = [&](int role) -> W& { return t[(role - i + 64) & 7]; };
    // At step 1, role 7 is t[6], and the value just written to t[7] has become role 0. Adding 64
    // keeps the index positive down to role 0 at step 31 (33 & 7 = 1). After 32 steps the offset
    // is a multiple of 8, so every role is back at its own index for the next pass.
    const W f =
        Phi<Pass>(reg(p[0]), reg(p[1]), reg(p[2]), reg(p[3]), reg(p[4]), reg(p[5]), reg(p[6]));
    const W k = Pass == 1 ? 0 : HavalPassConstants[Pass - 2][i];
    // The permutations use roles 0 to 6 only, so f does not depend on the register replaced here.
    reg(7) = std::rotr(f, 7) + std::rotr(reg(7), 11) + x[kWordOrder[Pass - 1][i]] + k;
  }
}

template <int Passes>
inline void Transform(W state[8], const std::uint8_t* block) {
  W x[32];
  for (int i = 0; i < 32; ++i) x[i] = LoadLE32(block + 4 * i);
  W t[8];
  for (int i = 0; i < 8; ++i) t[i] = state[i];
  RunPass<Passes, 1>(t, x);
  RunPass<Passes, 2>(t, x);
  RunPass<Passes, 3>(t, x);
  if constexpr (Passes >= 4) RunPass<Passes, 4>(t, x);
  if constexpr (Passes >= 5) RunPass<Passes, 5>(t, x);
  // The state stays untouched until this addition, which feeds the old chaining value forward;
  // without it the passes could be run backwards.
  for (int i = 0; i < 8; ++i) state[i] += t[i];
}

}  // namespace

void HavalTransform3(W state[8], const std::uint8_t* block) { Transform<3>(state, block); }
void HavalTransform4(W state[8], const std::uint8_t* block) { Transform<4>(state, block); }
void HavalTransform5(W state[8], const std::uint8_t* block) { Transform<5>(state, block); }

// Each case reads only the words being dropped and adds to the words being kept, so the order of
// the additions does not matter. The dropped words keep their old values.
void HavalTailorOutput(W d[8], std::uint32_t digestBytes) {
  switch (digestBytes) {
    case 16:
      // Each kept word gets one byte from each of d[4] to d[7]. With d[4] = 0x11223344, the low
      // bytes added to d[3], d[2], d[1] and d[0] are 0x44, 0x11, 0x22 and 0x33.
      d[3] += (d[7] & 0xff000000) | (d[6] & 0x00ff0000) | (d[5] & 0x0000ff00) | (d[4] & 0x000000ff);
      d[2] += (((d[7] & 0x00ff0000) | (d[6] & 0x0000ff00) | (d[5] & 0x000000ff)) << 8) |
              ((d[4] & 0xff000000) >> 24);
      d[1] += (((d[7] & 0x0000ff00) | (d[6] & 0x000000ff)) << 16) |
              (((d[5] & 0xff000000) | (d[4] & 0x00ff0000)) >> 16);
      d[0] += (((d[6] & 0xff000000) | (d[5] & 0x00ff0000) | (d[4] & 0x0000ff00)) >> 8) |
              ((d[7] & 0x000000ff) << 24);
      break;
    case 20:
      d[4] += ((d[7] & 0xfe000000) | (d[6] & 0x01f80000) | (d[5] & 0x0007f000)) >> 12;
      d[3] += ((d[7] & 0x01f80000) | (d[6] & 0x0007f000) | (d[5] & 0x00000fc0)) >> 6;
      d[2] += (d[7] & 0x0007f000) | (d[6] & 0x00000fc0) | (d[5] & 0x0000003f);
      // These fields wrap around the end of the word, so a rotation instead of a shift brings them
      // together in the low 19 bits.
      d[1] += std::rotr((d[7] & 0x00000fc0) | (d[6] & 0x0000003f) | (d[5] & 0xfe000000), 25);
      d[0] += std::rotr((d[7] & 0x0000003f) | (d[6] & 0xfe000000) | (d[5] & 0x01f80000), 19);
      break;
    case 24:
      d[5] += ((d[7] & 0xfc000000) | (d[6] & 0x03e00000)) >> 21;
      d[4] += ((d[7] & 0x03e00000) | (d[6] & 0x001f0000)) >> 16;
      d[3] += ((d[7] & 0x001f0000) | (d[6] & 0x0000fc00)) >> 10;
      d[2] += ((d[7] & 0x0000fc00) | (d[6] & 0x000003e0)) >> 5;
      d[1] += (d[7] & 0x000003e0) | (d[6] & 0x0000001f);
      d[0] += std::rotr((d[7] & 0x0000001f) | (d[6] & 0xfc000000), 26);
      break;
    case 28:
      // Splits d[7] into fields of 4, 5, 4, 5, 4, 5 and 5 bits, using each of its 32 bits once.
      d[6] += d[7] & 0x0000000f;
      d[5] += (d[7] >> 4) & 0x0000001f;
      d[4] += (d[7] >> 9) & 0x0000000f;
      d[3] += (d[7] >> 13) & 0x0000001f;
      d[2] += (d[7] >> 18) & 0x0000000f;
      d[1] += (d[7] >> 22) & 0x0000001f;
      d[0] += (d[7] >> 27) & 0x0000001f;
      break;
    // A 32-byte digest keeps all eight words unchanged.
    default:
      break;
  }
}
