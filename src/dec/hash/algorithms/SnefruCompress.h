#pragma once
// Snefru (Merkle 1990): each compression runs the chaining value and one block together as
// 64 bytes of big-endian words through 2 to 8 passes, two S-boxes per pass.

#include <cstdint>

extern const std::uint32_t SnefruSBoxes[16][256];

// State: the 16-word input block, whose first DigestWords words (4 or 8) are the chaining
// value; the message block (64 - 4 * DigestWords bytes) is loaded behind them.
void SnefruTransform(std::uint32_t state[16], std::uint32_t digestWords, const std::uint8_t* block,
                     std::uint32_t passes);
// Zero-pads and transforms a partial block, then a block holding the 64-bit bit count
// big-endian in its last 8 bytes; leaves the digest big-endian in Digest.
void SnefruFinish(std::uint32_t state[16], std::uint32_t digestWords, std::uint8_t* buffer,
                  std::int32_t index, const std::uint32_t bitCount[8], std::uint32_t passes,
                  std::uint8_t* digest);
