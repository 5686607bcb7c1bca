#pragma once
// CAST-128 (RFC 2144): 64-bit block, 32-bit halves most significant byte first.

#include <cstddef>
#include <cstdint>

namespace cast128 {

inline constexpr std::size_t kBlockSize = 8;
inline constexpr std::size_t kMaxKeySize = 16;

struct Schedule {
  std::uint32_t Km[16];
  std::uint8_t Kr[16];
  std::uint32_t Rounds;  // 12 for keys of up to 10 bytes, otherwise 16
};

// The key is padded with zero bytes to 16; its own length chooses the rounds.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace cast128
