#pragma once
// RC4 (Rivest, 1987): a byte key stream XORed onto the data.

#include <cstddef>
#include <cstdint>

namespace rc4 {

inline constexpr std::size_t kMaxKeySize = 256;

struct State {
  std::uint8_t S[256];
  std::uint8_t I, J;
};

// The published key schedule over Size key bytes (an empty key acts as one zero byte).
void SetKey(State& s, const std::uint8_t* key, std::size_t size);
// XORs the next Size key-stream bytes onto Source into Dest (both may be the same memory).
void Crypt(State& s, const void* source, void* dest, std::size_t size);

}  // namespace rc4
