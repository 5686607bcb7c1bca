/*
 * Runs the 32 GOST rounds on two 32-bit halves, using tables built at compile time from the 4-bit
 * S-boxes. Encryption and decryption share Rounds2 and differ only in key word order.
 */
#include "dec/cipher/algorithms/GostCore.h"

#include <array>
#include <bit>

#include "dec/cipher/algorithms/GostSBoxes.h"
#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

// Pairs of S-boxes merged per input byte, already rotated left by 11 bits.
using ByteTables = std::array<std::array<std::uint32_t, 256>, 4>;
constexpr ByteTables MakeByteTables() {
  ByteTables t{};
  for (int i = 0; i < 4; ++i)
    for (int x = 0; x < 256; ++x) {
      // For i = 0 and x = 0x10, boxes 1 and 0 give 11 and 4, so the byte is 0xB4 and the entry
      // 0x5A000.
      const std::uint32_t byte = static_cast<std::uint32_t>(kGostSBoxes[2 * i + 1][x >> 4] << 4 |
                                                            kGostSBoxes[2 * i][x & 15]);
      t[i][x] = std::rotl(byte << (8 * i), 11);
    }
  return t;
}
constexpr ByteTables kTables = MakeByteTables();

inline std::uint32_t F(std::uint32_t x) {
  return kTables[0][x & 0xff] ^ kTables[1][(x >> 8) & 0xff] ^ kTables[2][(x >> 16) & 0xff] ^
         kTables[3][x >> 24];
}

// Two rounds with key words a and b.
inline void Rounds2(std::uint32_t& n1, std::uint32_t& n2, std::uint32_t a, std::uint32_t b) {
  // Alternating the target half replaces the exchange after each round; the key additions wrap
  // modulo 2^32.
  n2 ^= F(n1 + a);
  n1 ^= F(n2 + b);
}

}  // namespace

void GostMakeSchedule(const std::uint8_t* key32, GostKeySchedule& schedule) {
  for (int i = 0; i < 8; ++i) schedule.Key[i] = LoadLE32(key32 + 4 * i);
}

void GostEncryptBlock(const GostKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  const std::uint32_t* k = schedule.Key;
  std::uint32_t n1 = LoadLE32(in), n2 = LoadLE32(in + 4);
  // Key words run 0 to 7 three times, then 7 to 0 once; decryption uses the exact reverse.
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 8; i += 2) Rounds2(n1, n2, k[i], k[i + 1]);
  for (int i = 7; i > 0; i -= 2) Rounds2(n1, n2, k[i], k[i - 1]);
  // Storing n2 first lets decryption load the halves in the order it needs to undo the last round
  // first.
  StoreLE32(out, n2);
  StoreLE32(out + 4, n1);
}

void GostDecryptBlock(const GostKeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  const std::uint32_t* k = schedule.Key;
  std::uint32_t n1 = LoadLE32(in), n2 = LoadLE32(in + 4);
  for (int i = 0; i < 8; i += 2) Rounds2(n1, n2, k[i], k[i + 1]);
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 7; i > 0; i -= 2) Rounds2(n1, n2, k[i], k[i - 1]);
  StoreLE32(out, n2);
  StoreLE32(out + 4, n1);
}

}  // namespace dec_algo
