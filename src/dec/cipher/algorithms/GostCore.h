#pragma once
// GOST 28147-89 (RFC 5830) over the eight 32-bit key words; words are read and written
// least significant byte first.

#include <cstdint>

namespace dec_algo {

struct GostKeySchedule {
  std::uint32_t Key[8];
};
static_assert(sizeof(GostKeySchedule) == 32);

void GostMakeSchedule(const std::uint8_t* key32, GostKeySchedule& schedule);
void GostEncryptBlock(const GostKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void GostDecryptBlock(const GostKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
