#pragma once
// The Panama module (Daemen, Clapp 1998) in hashing mode: a 17-word state and a linear
// feedback buffer of 32 stages of eight words, driven by push (absorb a block) and pull
// (a blank round).

#include <cstdint>

inline constexpr int PanamaBlockSize = 32;

struct TPanamaState {
  std::uint32_t Buffer[32][8];  // stage k lives at Buffer[(Tap + k) % 32]
  std::uint32_t State[17];
  std::uint32_t Tap;
};

void PanamaReset(TPanamaState& s);
// Absorbs one 32-byte block of eight little-endian words.
void PanamaPush(TPanamaState& s, const std::uint8_t* block);
void PanamaPull(TPanamaState& s);
// Pads the Index pending bytes of Buffer (32 bytes) with PaddingByte and zeros, pushes them,
// runs the 32 blank rounds and writes the 32-byte digest.
void PanamaFinish(TPanamaState& s, std::uint8_t* buffer, std::int32_t index,
                  std::uint8_t paddingByte, std::uint8_t digest[32]);
