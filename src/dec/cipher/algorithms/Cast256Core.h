#pragma once
// CAST-256 (RFC 2612): 128-bit block of four 32-bit words, most significant byte first.

#include <cstddef>
#include <cstdint>

namespace cast256 {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kMaxKeySize = 32;

struct Schedule {
  std::uint32_t Km[12][4];
  std::uint32_t Kr[12][4];
};

// Keys of up to 32 bytes, padded with zero bytes to 32 as the RFC defines.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace cast256
