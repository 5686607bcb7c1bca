#pragma once
// The HAVAL compression functions with 3, 4 and 5 passes (Zheng, Pieprzyk, Seberry 1992)
// over eight chaining words; blocks are 128 bytes of little-endian words.

#include <cstdint>

inline constexpr int HavalBlockSize = 128;

extern const std::uint32_t HavalPassConstants[4][32];

using THavalTransform = void (*)(std::uint32_t state[8], const std::uint8_t* block);
void HavalTransform3(std::uint32_t state[8], const std::uint8_t* block);
void HavalTransform4(std::uint32_t state[8], const std::uint8_t* block);
void HavalTransform5(std::uint32_t state[8], const std::uint8_t* block);

// Folds the 256-bit state into the first DigestBytes / 4 words (16, 20, 24, 28 or 32).
void HavalTailorOutput(std::uint32_t state[8], std::uint32_t digestBytes);
