#pragma once
// Twofish (Schneier et al., 1998): 128-bit block, words least significant byte first.

#include <cstddef>
#include <cstdint>

namespace twofish {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kMaxKeySize = 32;

struct Schedule {
  // The key-dependent S-boxes with the MDS matrix folded in: g(X) is the XOR of
  // S[i][byte i of X].
  std::uint32_t S[4][256];
  std::uint32_t K[40];
};

// Keys of up to 32 bytes; shorter ones are padded with zero bytes to the next of 16, 24
// and 32 bytes, as the algorithm defines.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace twofish
