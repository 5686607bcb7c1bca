#pragma once
// The Tiger compression function (Anderson, Biham 1996) over three 64-bit chaining words,
// with a selectable number of passes (3 is the published Tiger).

#include <cstdint>

extern const std::uint64_t TigerSBoxes[4][256];

// Block: 64 bytes, eight little-endian 64-bit words.
void TigerTransform(std::uint64_t state[3], const std::uint8_t* block, std::uint32_t passes);
