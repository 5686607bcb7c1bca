#pragma once
// The TEA family of this library: 64-bit block, 128-bit key, 32-bit words least significant
// byte first, a free number of cycles.
//   TEA:        the library's TEA variant (additions where published TEA uses XOR).
//   XTEA:       published XTEA.
//   XTEA_DEC52: the library's earlier XTEA variant.

#include <cstdint>

namespace dec_algo {

struct TEAKeySchedule {
  std::uint32_t Key[4];
};

enum class TEAVariant { TEA, XTEA, XTEA_DEC52 };

void TEAMakeSchedule(const std::uint8_t* key16, TEAKeySchedule& schedule);
void TEAEncryptBlock(TEAVariant variant, const TEAKeySchedule& schedule, int cycles,
                     const std::uint8_t* in, std::uint8_t* out);
void TEADecryptBlock(TEAVariant variant, const TEAKeySchedule& schedule, int cycles,
                     const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
