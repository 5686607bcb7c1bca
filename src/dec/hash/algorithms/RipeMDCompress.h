#pragma once
// The RIPEMD compression functions (Dobbertin, Bosselaers, Preneel 1996): two parallel lines
// of four (128, 256) or five (160, 320) registers over a block of 16 little-endian words.
// The 256 and 320 variants keep both lines in the state (8 and 10 words).

#include <cstdint>

void RipeMD128Transform(std::uint32_t state[4], const std::uint8_t* block);
void RipeMD160Transform(std::uint32_t state[5], const std::uint8_t* block);
void RipeMD256Transform(std::uint32_t state[8], const std::uint8_t* block);
void RipeMD320Transform(std::uint32_t state[10], const std::uint8_t* block);
