#pragma once
// Blowfish (Schneier, 1993): 64-bit block, 32-bit halves most significant byte first.

#include <cstddef>
#include <cstdint>

extern const std::uint32_t kBlowfishPi[18 + 4 * 256];

namespace blowfish {

inline constexpr std::size_t kBlockSize = 8;
inline constexpr std::size_t kMaxKeySize = 56;

struct Schedule {
  std::uint32_t S[4][256];
  std::uint32_t P[18];
};

// The published key schedule; it cycles over the Size key bytes (an empty key leaves the
// P-array as it starts, the same as a single zero byte would).
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size);
// One block; source and dest may be the same memory.
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace blowfish
