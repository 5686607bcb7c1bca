#pragma once
// IDEA (Lai and Massey, 1991): 64-bit block of four 16-bit words, most significant byte first.

#include <cstddef>
#include <cstdint>

namespace idea {

inline constexpr std::size_t kBlockSize = 8;
inline constexpr std::size_t kKeySize = 16;

struct Schedule {
  std::uint16_t Encrypt[52];
  std::uint16_t Decrypt[52];
};

// A key shorter than 16 bytes is followed by zero bytes.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace idea
