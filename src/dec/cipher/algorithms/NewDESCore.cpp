#include "dec/cipher/algorithms/NewDESCore.h"

#include <cstring>

namespace dec_algo {

namespace {

// Half round A changes bytes 4-7 from bytes 0-3, half round B the other way round; each
// undoes itself under the same key bytes.
inline void HalfRoundA(std::uint8_t* b, const std::uint8_t* k) {
  b[4] ^= kNewDESRotor[b[0] ^ k[0]];
  b[5] ^= kNewDESRotor[b[1] ^ k[1]];
  b[6] ^= kNewDESRotor[b[2] ^ k[2]];
  b[7] ^= kNewDESRotor[b[3] ^ k[3]];
}

inline void HalfRoundB(std::uint8_t* b, const std::uint8_t* k) {
  b[1] ^= kNewDESRotor[b[4] ^ k[0]];
  b[2] ^= kNewDESRotor[b[4] ^ b[5]];
  b[3] ^= kNewDESRotor[b[6] ^ k[1]];
  b[0] ^= kNewDESRotor[b[7] ^ k[2]];
}

}  // namespace

void NewDESMakeSchedule(const std::uint8_t* key15, NewDESKeySchedule& schedule) {
  for (int i = 0; i < 60; ++i) schedule.Encrypt[i] = key15[i % 15];
  // Encryption uses A with bytes 7r ... 7r+3 and B with 7r+4 ... 7r+6 (r = 0 ... 7), then A
  // with 56 ... 59; decryption runs those groups in reverse order.
  std::uint8_t* d = schedule.Decrypt;
  for (int r = 8; r >= 0; --r) {
    std::memcpy(d, schedule.Encrypt + 7 * r, 4);
    d += 4;
    if (r > 0) {
      std::memcpy(d, schedule.Encrypt + 7 * (r - 1) + 4, 3);
      d += 3;
    }
  }
}

void NewDESProcessBlock(const std::uint8_t* keys60, const std::uint8_t* in, std::uint8_t* out) {
  std::uint8_t b[8];
  std::memcpy(b, in, 8);
  for (int r = 0; r < 8; ++r, keys60 += 7) {
    HalfRoundA(b, keys60);
    HalfRoundB(b, keys60 + 4);
  }
  HalfRoundA(b, keys60);
  std::memcpy(out, b, 8);
}

}  // namespace dec_algo
