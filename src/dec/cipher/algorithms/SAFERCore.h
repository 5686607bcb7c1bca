#pragma once
// SAFER K and SAFER SK (Massey 1993/1995): 64-bit block of bytes, 40-, 64- or 128-bit keys,
// up to 13 rounds.

#include <cstdint>

namespace dec_algo {

inline constexpr int kSAFERMaxRounds = 13;

// The 2 * Rounds + 1 round keys of eight bytes each.
struct SAFERKeySchedule {
  std::uint8_t Rounds;
  std::uint8_t Keys[8 * (2 * kSAFERMaxRounds + 1)];
};

// 64- and 128-bit keys: Key1 and Key2 are the two halves (the same 8 bytes for 64 bits).
// Strengthened selects the SK key schedule.
void SAFERMakeSchedule(const std::uint8_t* key1, const std::uint8_t* key2, int rounds,
                       bool strengthened, SAFERKeySchedule& schedule);
// 40-bit keys: the five key bytes are extended to the nine-byte key register of SAFER SK-40.
void SAFERMakeSchedule40(const std::uint8_t* key5, int rounds, bool strengthened,
                         SAFERKeySchedule& schedule);
void SAFEREncryptBlock(const SAFERKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);
void SAFERDecryptBlock(const SAFERKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
