#pragma once
// Square (Daemen, Knudsen, Rijmen, 1997): 128-bit block of four rows, each a 32-bit word
// with its first byte most significant.

#include <cstddef>
#include <cstdint>

namespace square {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kKeySize = 16;
inline constexpr int kRounds = 8;

struct Schedule {
  std::uint32_t Encrypt[kRounds + 1][4];
  std::uint32_t Decrypt[kRounds + 1][4];
};

// A key shorter than 16 bytes is followed by zero bytes.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace square
