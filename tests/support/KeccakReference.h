#pragma once
// A plain Keccak sponge written from the FIPS 202 definitions (rotation offsets and round
// constants derived by its algorithms, not copied), working on bit strings.

#include <cstdint>
#include <vector>

#include "dec/core/DECTypes.h"

// Keccak-f[1600] on 25 lanes (lane x, y at index x + 5y).
void ReferenceKeccakF1600(std::uint64_t lanes[25]);
// KECCAK[c](bits, d) with rate in bits: pad10*1, absorb, squeeze outputBytes bytes.
TBytes ReferenceSponge(std::vector<bool> bits, unsigned rate, std::size_t outputBytes);
// The first bitCount bits of bytes, bit 0 of each byte first.
std::vector<bool> BitsOf(TByteView bytes, std::size_t bitCount);
