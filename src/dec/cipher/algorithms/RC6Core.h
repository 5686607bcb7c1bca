#pragma once
// RC6 (Rivest et al., 1998) with 32-bit words, least significant byte first.

#include <cstddef>
#include <cstdint>

namespace rc6 {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kMaxKeySize = 256;
inline constexpr int kMinRounds = 16;
inline constexpr int kMaxRounds = 24;
inline constexpr int kDefaultRounds = 20;

struct Schedule {
  std::uint32_t S[2 * kMaxRounds + 4];
  std::uint32_t Rounds;
};

// The published key schedule over exactly Size key bytes; Rounds in kMinRounds .. kMaxRounds.
void SetKey(Schedule& s, const std::uint8_t* key, std::size_t size, int rounds);
void Encrypt(const Schedule& s, const void* source, void* dest);
void Decrypt(const Schedule& s, const void* source, void* dest);

}  // namespace rc6
