#pragma once
// Sapphire II (M. P. Johnson, 1995): a byte stream cipher whose state is a permutation of
// the 256 byte values ("cards") and five indices that chase through it.

#include <cstddef>
#include <cstdint>

namespace sapphire {

inline constexpr std::size_t kMaxKeySize = 1024;

struct State {
  std::uint8_t Cards[256];
  std::uint8_t Rotor, Ratchet, Avalanche, LastPlain, LastCipher;
};

// The published key set-up; an empty key gives the published default state.
void SetKey(State& s, const std::uint8_t* key, std::size_t size);
void Encrypt(State& s, const void* source, void* dest, std::size_t size);
void Decrypt(State& s, const void* source, void* dest, std::size_t size);

}  // namespace sapphire
