#pragma once
// The hash mode of the Sapphire II stream cipher (Johnson 1995): a 256-card permutation and
// five index registers, fed one byte at a time.

#include <cstddef>
#include <cstdint>

inline constexpr int SapphireMaxDigestSize = 64;

struct TSapphireState {
  std::uint32_t Cards[256];                                // values 0..255
  std::uint32_t Rotor, Ratchet, Avalanche, Plain, Cipher;  // used modulo 256
};

void SapphireReset(TSapphireState& s);
void SapphireAdd(TSapphireState& s, const std::uint8_t* data, std::size_t size);
// Feeds the 256 bytes 255 ... 0, then draws the 64 digest bytes.
void SapphireFinish(TSapphireState& s, std::uint8_t digest[SapphireMaxDigestSize]);
