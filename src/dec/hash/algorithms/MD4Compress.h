#pragma once
// The compression functions of MD4 (RFC 1320) and MD5 (RFC 1321) over four chaining words;
// blocks are 64 bytes of little-endian words.

#include <cstdint>

void MD4Transform(std::uint32_t state[4], const std::uint8_t* block);
void MD5Transform(std::uint32_t state[4], const std::uint8_t* block);
