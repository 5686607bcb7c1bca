#pragma once
// Q128, the library's own 128-bit block cipher: 16 rounds over four 32-bit words (least
// significant byte first) driven by a 1024-entry table.

#include <cstdint>

namespace dec_algo {

struct Q128KeySchedule {
  std::uint32_t RoundKeys[16][4];
};
static_assert(sizeof(Q128KeySchedule) == 256);

void Q128MakeSchedule(const std::uint8_t* key16, Q128KeySchedule& schedule);
void Q128EncryptBlock(const Q128KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void Q128DecryptBlock(const Q128KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
