#pragma once
// DES (FIPS 46-3) as plain functions over a 128-byte key schedule, so the Triple DES
// classes can keep several schedules one after another in their key-schedule buffer.

#include <cstdint>

namespace dec_algo {

// Sixteen rounds of two pre-arranged 24-bit subkey halves, in the order of use: a
// decryption schedule is the encryption schedule of the same key in reverse.
struct DESKeySchedule {
  std::uint32_t Words[32];
};
static_assert(sizeof(DESKeySchedule) == 128);

extern const std::uint32_t kDESSPBox[8][64];

// Key is 8 bytes; parity bits are ignored.
void DESMakeSchedule(const std::uint8_t* key, bool forDecryption, DESKeySchedule& schedule);
// One DES pass; In and Out may be the same memory.
void DESProcessBlock(const DESKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
// Three passes (first, second, third) without the permutations between them.
void DESProcessBlock3(const DESKeySchedule& first, const DESKeySchedule& second,
                      const DESKeySchedule& third, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
