#pragma once
// SHARK with a 64-bit block and six rounds (Rijmen, Daemen, Preneel, Bosselaers, De Win 1996),
// 64-bit words most significant byte first.

#include <cstdint>

namespace dec_algo {

struct SharkKeySchedule {
  std::uint64_t Encrypt[7];
  std::uint64_t Decrypt[7];
};
static_assert(sizeof(SharkKeySchedule) == 112);

// Key is 16 bytes. The key material is the key bytes taken cyclically from FirstKeyByte
// (0 for SHARK, 1 for the library's earlier variant).
void SharkMakeSchedule(const std::uint8_t* key16, int firstKeyByte, SharkKeySchedule& schedule);
void SharkEncryptBlock(const SharkKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void SharkDecryptBlock(const SharkKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

// The multiplication of the key schedule: exp[(log a + log b) mod 255] with log 0 = log 1 = 0,
// so a zero factor acts like a one (the library's historical rule).
std::uint8_t SharkScheduleMultiply(std::uint8_t a, std::uint8_t b);

}  // namespace dec_algo
