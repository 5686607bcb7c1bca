#pragma once
// MARS (IBM, AES submission with the round-2 key schedule): 128-bit block, words least
// significant byte first.

#include <cstddef>
#include <cstdint>

extern const std::uint32_t kMarsSBox[512];

namespace mars {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kMaxKeySize = 56;

struct Schedule {
  std::uint32_t K[40];
};

// The published schedule takes 4 to 14 key words. A key that is shorter than 16 bytes or
// not a whole number of words is padded with zero bytes to the next length it accepts.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace mars
