#pragma once
// The Keccak-f[1600] permutation (24 rounds) and a bit-granular sponge over it, as in
// FIPS 202: messages may end in a partial byte, whose bits are the low bits of its last
// byte (bit 0 first).

#include <cstddef>
#include <cstdint>

// XORs `blocks` consecutive blocks of `lanes` little-endian 64-bit words from data into
// the state, running the permutation after each.
using TKeccakAbsorbBlocks = void (*)(std::uint64_t* state, const std::uint8_t* data,
                                     std::size_t lanes, std::size_t blocks);

// The fastest engine for this CPU (AVX-512VL, else BMI1/BMI2, else portable); the portable
// one while the portable paths are forced. Query once per message, not per block.
TKeccakAbsorbBlocks KeccakSelectEngine();

struct TKeccakSponge {
  std::uint64_t State[25];  // little-endian lanes
  std::uint8_t Queue[192];  // bytes waiting for a whole block
  std::uint16_t Rate;       // in bits
  std::uint16_t Capacity;   // in bits
  std::uint16_t BitsInQueue;
  std::uint32_t FixedOutputLength;  // in bits (wide enough for 65535-byte outputs)
  std::uint16_t BitsAvailableForSqueezing;
  std::uint8_t Squeezing;
  TKeccakAbsorbBlocks Engine;
};

// True for a rate and capacity that add up to 1600 with a rate that is a positive
// multiple of 64 below 1600.
bool KeccakValidParameters(unsigned rate, unsigned capacity);
// Resets the whole record for the given (valid) parameters; FixedOutputLength becomes 0.
void KeccakSpongeInit(TKeccakSponge& sponge, unsigned rate, unsigned capacity);
// Absorbs `bits` bits of data. Only the last piece of a message may end in a partial
// byte. Raises EDECHashException when the queue holds a partial byte or the sponge is
// already squeezing.
void KeccakAbsorb(TKeccakSponge& sponge, const std::uint8_t* data, std::uint64_t bits);
// Pads with pad10*1 and switches to squeezing, unless already squeezing.
void KeccakPadAndSwitchToSqueezing(TKeccakSponge& sponge);
// Squeezes the next `bytes` output bytes (padding first when still absorbing).
void KeccakSqueeze(TKeccakSponge& sponge, std::uint8_t* output, std::size_t bytes);
