#pragma once
// MISTY1 (RFC 2994): 64-bit block, 128-bit key, 16-bit words most significant byte first.

#include <cstdint>

namespace dec_algo {

// The key words K1 ... K8 followed by the derived words K'1 ... K'8; every round subkey is
// one of these sixteen.
struct MistyKeySchedule {
  std::uint16_t Words[16];
};

extern const std::uint8_t kMistyS7[128];
extern const std::uint16_t kMistyS9[512];

void MistyMakeSchedule(const std::uint8_t* key16, MistyKeySchedule& schedule);
void MistyEncryptBlock(const MistyKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void MistyDecryptBlock(const MistyKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
