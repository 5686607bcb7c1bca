/*
 * Builds the SAFER round keys and runs the cipher on 8-byte blocks. Both schedule makers fill
 * nine-byte registers and leave the rest to Expand, which stores the round count with the keys.
 * Encryption walks the keys upwards, two per round and one at the end; decryption starts at that
 * last key and walks down, undoing each step in reverse order. The block functions work on a local
 * copy, so in and out may be the same memory.
 */
#include "dec/cipher/algorithms/SAFERCore.h"

#include <cstring>

#include "dec/cipher/algorithms/SAFERTables.h"
#include "dec/core/DECSecretBytes.h"

namespace dec_algo {

namespace {

// The two tables invert each other for all 256 byte values, including 128 and 0, and decryption
// relies on that.
constexpr const auto& kExp = kSAFERTables.Exp;
constexpr const auto& kLog = kSAFERTables.Log;

// The shift is done in int, and the cast drops what leaves the byte: 0x81 rotated by 1 gives
// 0x103, then 0x03.
inline std::uint8_t Rotl8(std::uint8_t v, int s) {
  return static_cast<std::uint8_t>(v << s | v >> (8 - s));
}

// Builds the schedule from the two nine-byte key registers (key bytes and their XOR, or the
// SK-40 register). Round key 1 is register B itself; register A enters rotated by five.
void Expand(const std::uint8_t* registerA, const std::uint8_t* registerB, int rounds,
            bool strengthened, SAFERKeySchedule& schedule) {
  // The rotations work on copies, which lets SAFERMakeSchedule40 pass one register for both.
  std::uint8_t ka[9], kb[9];
  for (int j = 0; j < 9; ++j) {
    ka[j] = Rotl8(registerA[j], 5);
    kb[j] = registerB[j];
  }
  schedule.Rounds = static_cast<std::uint8_t>(rounds);
  std::uint8_t* key = schedule.Keys;
  std::memcpy(key, kb, 8);
  key += 8;
  // Each pass appends two round keys, one from each register: 10 rounds give 8 + 10 * 16 = 168
  // bytes, or 21 keys.
  for (int i = 1; i <= rounds; ++i) {
    // The rotations add up over the passes. In pass 1 register A stands at 5 + 6 = 11, that is 3
    // bits, and B at 6, so equal registers still give different keys.
    for (int j = 0; j < 9; ++j) {
      ka[j] = Rotl8(ka[j], 6);
      kb[j] = Rotl8(kb[j], 6);
    }
    // Each round key byte gets a bias from the exponential table; SK also walks the
    // register through all nine bytes.
    for (int j = 0; j < 8; ++j)
      *key++ = static_cast<std::uint8_t>((strengthened ? ka[(j + 2 * i - 1) % 9] : ka[j]) +
                                         kExp[kExp[18 * i + j + 1]]);
    // In pass 1 the strengthened walk takes B from byte 2 on and skips byte 1, while A starts at
    // byte 1 and skips byte 0. The largest bias index, at 13 rounds, is 18 * 13 + 7 + 10 = 251,
    // still inside the table.
    for (int j = 0; j < 8; ++j)
      *key++ = static_cast<std::uint8_t>((strengthened ? kb[(j + 2 * i) % 9] : kb[j]) +
                                         kExp[kExp[18 * i + j + 10]]);
  }
  WipeObjects(ka, kb);
}

void Register(const std::uint8_t* key8, std::uint8_t* reg) {
  reg[8] = 0;
  // Copies each byte and folds it into the ninth: key bytes 1 to 8 give 8 there.
  for (int j = 0; j < 8; ++j) reg[8] ^= reg[j] = key8[j];
}

// Pseudo-Hadamard transform and its inverse.
inline void PHT(std::uint8_t& a, std::uint8_t& b) {
  // Gives (2a + b, a + b) modulo 256. The order matters, as a takes the new b: 3 and 5 become 11
  // and 8.
  b = static_cast<std::uint8_t>(b + a);
  a = static_cast<std::uint8_t>(a + b);
}
// Runs the two steps backwards: 11 and 8 give a = 3, then b = 5.
inline void IPHT(std::uint8_t& a, std::uint8_t& b) {
  a = static_cast<std::uint8_t>(a - b);
  b = static_cast<std::uint8_t>(b - a);
}

// Per byte position: XOR (true) or addition (false) mixes the first key of a round.
constexpr bool kXorFirst[8] = {true, false, false, true, true, false, false, true};

}  // namespace

void SAFERMakeSchedule(const std::uint8_t* key1, const std::uint8_t* key2, int rounds,
                       bool strengthened, SAFERKeySchedule& schedule) {
  std::uint8_t a[9], b[9];
  Register(key1, a);
  Register(key2, b);
  Expand(a, b, rounds, strengthened, schedule);
  WipeObjects(a, b);
}

// The last four register bytes are derived from the five key bytes, so nothing beyond key5[4] is
// read.
void SAFERMakeSchedule40(const std::uint8_t* key5, int rounds, bool strengthened,
                         SAFERKeySchedule& schedule) {
  const std::uint8_t* k = key5;
  std::uint8_t reg[9] = {k[0],
                         k[1],
                         k[2],
                         k[3],
                         k[4],
                         static_cast<std::uint8_t>(k[0] ^ k[2] ^ 129),
                         static_cast<std::uint8_t>(k[0] ^ k[3] ^ k[4] ^ 66),
                         static_cast<std::uint8_t>(k[1] ^ k[2] ^ k[4] ^ 36),
                         static_cast<std::uint8_t>(k[1] ^ k[3] ^ 24)};
  Expand(reg, reg, rounds, strengthened, schedule);
  WipeObjects(reg);
}

void SAFEREncryptBlock(const SAFERKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  std::uint8_t x[8];
  std::memcpy(x, in, 8);
  const std::uint8_t* key = schedule.Keys;
  for (int round = 0; round < schedule.Rounds; ++round, key += 16) {
    for (int j = 0; j < 8; ++j) {
      // Bytes mixed by XOR go through kExp and then take an addition; the others are added, go
      // through kLog and take an XOR.
      if (kXorFirst[j])
        x[j] = static_cast<std::uint8_t>(kExp[x[j] ^ key[j]] + key[8 + j]);
      else
        x[j] =
            static_cast<std::uint8_t>(kLog[static_cast<std::uint8_t>(x[j] + key[j])] ^ key[8 + j]);
    }
    // Three layers pair bytes at distances 1, 2 and 4, so each input byte reaches all eight
    // positions within one round.
    PHT(x[0], x[1]), PHT(x[2], x[3]), PHT(x[4], x[5]), PHT(x[6], x[7]);
    PHT(x[0], x[2]), PHT(x[4], x[6]), PHT(x[1], x[3]), PHT(x[5], x[7]);
    PHT(x[0], x[4]), PHT(x[1], x[5]), PHT(x[2], x[6]), PHT(x[3], x[7]);
    // Shuffle to a, e, b, f, c, g, d, h order for the next round.
    const std::uint8_t y[8] = {x[0], x[4], x[1], x[5], x[2], x[6], x[3], x[7]};
    std::memcpy(x, y, 8);
  }
  // The loop has left key at the last round key, which is mixed in by the same pattern as the
  // first key of a round.
  for (int j = 0; j < 8; ++j)
    x[j] = kXorFirst[j] ? x[j] ^ key[j] : static_cast<std::uint8_t>(x[j] + key[j]);
  std::memcpy(out, x, 8);
}

void SAFERDecryptBlock(const SAFERKeySchedule& schedule, const std::uint8_t* in,
                       std::uint8_t* out) {
  std::uint8_t x[8];
  std::memcpy(x, in, 8);
  // Points at the last round key: with 10 rounds it starts at byte 160.
  const std::uint8_t* key = schedule.Keys + 16 * schedule.Rounds;
  for (int j = 0; j < 8; ++j)
    x[j] = kXorFirst[j] ? x[j] ^ key[j] : static_cast<std::uint8_t>(x[j] - key[j]);
  for (int round = 0; round < schedule.Rounds; ++round) {
    key -= 16;
    // Reverses the shuffle: encryption moved byte 4 to place 1, and here place 1 goes back to 4.
    const std::uint8_t y[8] = {x[0], x[2], x[4], x[6], x[1], x[3], x[5], x[7]};
    std::memcpy(x, y, 8);
    // The layers are undone from distance 4 down to 1; the pairs within a layer share no byte, so
    // their order is free.
    IPHT(x[0], x[4]), IPHT(x[1], x[5]), IPHT(x[2], x[6]), IPHT(x[3], x[7]);
    IPHT(x[0], x[2]), IPHT(x[4], x[6]), IPHT(x[1], x[3]), IPHT(x[5], x[7]);
    IPHT(x[0], x[1]), IPHT(x[2], x[3]), IPHT(x[4], x[5]), IPHT(x[6], x[7]);
    // Takes off the second key, inverts the table step with the opposite table, then removes the
    // first key.
    for (int j = 0; j < 8; ++j) {
      if (kXorFirst[j])
        x[j] = kLog[static_cast<std::uint8_t>(x[j] - key[8 + j])] ^ key[j];
      else
        x[j] = static_cast<std::uint8_t>(kExp[x[j] ^ key[8 + j]] - key[j]);
    }
  }
  std::memcpy(out, x, 8);
}

}  // namespace dec_algo
