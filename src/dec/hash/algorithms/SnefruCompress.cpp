/*
 * Compresses blocks into a chaining value of digestWords words and closes the message.
 * SnefruTransform mixes chaining value and block in one array of 16 words; SnefruFinish calls it
 * for the pending bytes and again for the length. The caller must pass the same digestWords and
 * passes throughout a message, since nothing here stores them.
 */
#include "dec/hash/algorithms/SnefruCompress.h"

#include <bit>
#include <cstring>

#include "platform/ByteOrder.h"

void SnefruTransform(std::uint32_t state[16], std::uint32_t digestWords, const std::uint8_t* block,
                     std::uint32_t passes) {
  std::uint32_t w[16];
  std::memcpy(w, state, 4 * digestWords);
  for (std::uint32_t i = digestWords; i < 16; ++i) w[i] = LoadBE32(block + 4 * (i - digestWords));
  std::uint32_t input[16];
  std::memcpy(input, w, sizeof input);
  // The shifts add up to 64, two full turns. The low byte is thus in turn byte 0, 2, 3 and 1 of
  // the word, so each byte indexes an S-box once per pass.
  static constexpr int kShift[4] = {16, 8, 16, 24};
  for (std::uint32_t pass = 0; pass < passes; ++pass) {
    const std::uint32_t* boxes[2] = {SnefruSBoxes[2 * pass], SnefruSBoxes[2 * pass + 1]};
    for (int shift : kShift) {
      for (int i = 0; i < 16; ++i) {
        // Words change in place, and the next i already sees them, so the order is fixed. The
        // boxes alternate in pairs: words 0 and 1 use the first, 2 and 3 the second.
        const std::uint32_t x = boxes[(i >> 1) & 1][w[i] & 0xff];
        w[(i + 15) & 15] ^= x;
        w[(i + 1) & 15] ^= x;
      }
      for (auto& v : w) v = std::rotr(v, shift);
    }
  }
  // The output words are taken from the end backwards: state[0] combines input[0] with w[15].
  for (std::uint32_t i = 0; i < digestWords; ++i) state[i] = input[i] ^ w[15 - i];
}

void SnefruFinish(std::uint32_t state[16], std::uint32_t digestWords, std::uint8_t* buffer,
                  std::int32_t index, const std::uint32_t bitCount[8], std::uint32_t passes,
                  std::uint8_t* digest) {
  const int blockSize = 64 - 4 * static_cast<int>(digestWords);
  if (index > 0) {
    std::memset(buffer + index, 0, blockSize - index);
    SnefruTransform(state, digestWords, buffer, passes);
  }
  std::memset(buffer, 0, blockSize);
  StoreBE32(buffer + blockSize - 8, bitCount[1]);
  StoreBE32(buffer + blockSize - 4, bitCount[0]);
  SnefruTransform(state, digestWords, buffer, passes);
  for (std::uint32_t i = 0; i < digestWords; ++i) StoreBE32(digest + 4 * i, state[i]);
}
