#pragma once
// RC5-32 (Rivest 1994): 64-bit block, 32-bit words least significant byte first, 0 ... 255
// rounds and keys of up to 256 bytes.

#include <cstdint>

namespace dec_algo {

inline constexpr int kRC5MaxRounds = 256;

// 2 * Rounds + 2 expanded key words.
struct RC5KeySchedule {
  std::uint32_t S[2 * kRC5MaxRounds + 2];
};

void RC5MakeSchedule(const std::uint8_t* key, int keySize, int rounds, RC5KeySchedule& schedule);
void RC5EncryptBlock(const RC5KeySchedule& schedule, int rounds, const std::uint8_t* in,
                     std::uint8_t* out);
void RC5DecryptBlock(const RC5KeySchedule& schedule, int rounds, const std::uint8_t* in,
                     std::uint8_t* out);

}  // namespace dec_algo
