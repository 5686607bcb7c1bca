#pragma once
// NewDES (Scott, 1985): 64-bit block of bytes, 120-bit key, seventeen half rounds.

#include <cstdint>

namespace dec_algo {

// The 60 key bytes in order of use for each direction: the 15 key bytes four times over for
// encryption, regrouped back to front for decryption.
struct NewDESKeySchedule {
  std::uint8_t Encrypt[60];
  std::uint8_t Decrypt[60];
};
static_assert(sizeof(NewDESKeySchedule) == 120);

extern const std::uint8_t kNewDESRotor[256];

void NewDESMakeSchedule(const std::uint8_t* key15, NewDESKeySchedule& schedule);
// Both directions run the same half rounds, with the key bytes of that direction.
void NewDESProcessBlock(const std::uint8_t* keys60, const std::uint8_t* in, std::uint8_t* out);

}  // namespace dec_algo
