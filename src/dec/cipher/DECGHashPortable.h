#pragma once
// The portable path of GHASH: no carry-less multiply instruction and no table.

#include <cstddef>
#include <cstdint>

// Number of 64-bit words GHashPortableSetKey writes.
constexpr std::size_t GHashPortableKeyWords = 6;

// Fills Key with the halves of H, their sum and the bit reversals of the three.
void GHashPortableSetKey(const std::uint8_t h[16], std::uint64_t* key);
void GHashPortableAbsorb(const std::uint64_t* key, std::uint8_t state[16], const std::uint8_t* data,
                         std::size_t blocks);
