#pragma once
// RC2 (RFC 2268): 64-bit block, variable key length, 16-bit words least significant byte
// first.

#include <cstdint>

namespace dec_algo {

struct RC2KeySchedule {
  std::uint16_t K[64];
};
static_assert(sizeof(RC2KeySchedule) == 128);

extern const std::uint8_t kRC2PiTable[256];

// KeySize 1 ... 128 bytes; EffectiveBits 1 ... 1024 limits the key search space.
void RC2MakeSchedule(const std::uint8_t* key, int keySize, int effectiveBits,
                     RC2KeySchedule& schedule);
void RC2EncryptBlock(const RC2KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void RC2DecryptBlock(const RC2KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
