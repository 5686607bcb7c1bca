#pragma once
// Skipjack (NIST, 1998): 64-bit block, 80-bit key, 16-bit words most significant byte first.

#include <cstdint>

namespace dec_algo {

// For each of the ten key bytes k_i the table F[x xor k_i], so a G-box step is one lookup.
struct SkipjackKeySchedule {
  std::uint8_t Table[10][256];
};
static_assert(sizeof(SkipjackKeySchedule) == 2560);

extern const std::uint8_t kSkipjackFTable[256];

void SkipjackMakeSchedule(const std::uint8_t* key10, SkipjackKeySchedule& schedule);
void SkipjackEncryptBlock(const SkipjackKeySchedule& schedule, const std::uint8_t* in,
                          std::uint8_t* out);
void SkipjackDecryptBlock(const SkipjackKeySchedule& schedule, const std::uint8_t* in,
                          std::uint8_t* out);

}  // namespace dec_algo
