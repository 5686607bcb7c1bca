/*
 * Expands a key into 2 * rounds + 2 words and runs the RC5 rounds on one 8-byte block. Both block
 * functions need the round count the schedule was made with, as it decides how many words are
 * used.
 */
#include "dec/cipher/algorithms/RC5Core.h"

#include <algorithm>
#include <bit>

#include "dec/core/DECSecretBytes.h"
#include "platform/ByteOrder.h"

namespace dec_algo {

void RC5MakeSchedule(const std::uint8_t* key, int keySize, int rounds, RC5KeySchedule& schedule) {
  constexpr std::uint32_t P32 = 0xB7E15163, Q32 = 0x9E3779B9;
  std::uint32_t l[64] = {};
  // Going down from the last byte leaves the first one lowest: 01 02 03 04 becomes 0x04030201.
  for (int i = keySize - 1; i >= 0; --i) l[i / 4] = l[i / 4] << 8 | key[i];
  // At least one word, so that the modulo by c also works for an empty key.
  const int c = std::max(1, (keySize + 3) / 4);
  const int t = 2 * rounds + 2;
  std::uint32_t* s = schedule.S;
  s[0] = P32;
  for (int i = 1; i < t; ++i) s[i] = s[i - 1] + Q32;
  std::uint32_t a = 0, b = 0;
  // Passes three times over the longer array: 12 rounds and 256 key bytes give t = 26, c = 64 and
  // 192 steps.
  for (int k = 0, i = 0, j = 0; k < 3 * std::max(t, c); ++k) {
    a = s[i] = std::rotl(s[i] + a + b, 3);
    b = l[j] = std::rotl(l[j] + a + b, static_cast<int>((a + b) & 31));
    i = (i + 1) % t;
    j = (j + 1) % c;
  }
  WipeObjects(l);
}

void RC5EncryptBlock(const RC5KeySchedule& schedule, int rounds, const std::uint8_t* in,
                     std::uint8_t* out) {
  const std::uint32_t* s = schedule.S;
  std::uint32_t a = LoadLE32(in) + s[0], b = LoadLE32(in + 4) + s[1];
  for (int i = 1; i <= rounds; ++i) {
    a = std::rotl(a ^ b, static_cast<int>(b & 31)) + s[2 * i];
    b = std::rotl(b ^ a, static_cast<int>(a & 31)) + s[2 * i + 1];
  }
  StoreLE32(out, a);
  StoreLE32(out + 4, b);
}

void RC5DecryptBlock(const RC5KeySchedule& schedule, int rounds, const std::uint8_t* in,
                     std::uint8_t* out) {
  const std::uint32_t* s = schedule.S;
  std::uint32_t a = LoadLE32(in), b = LoadLE32(in + 4);
  for (int i = rounds; i >= 1; --i) {
    // Encryption changed b last, using the new a, so b has to be undone first.
    b = std::rotr(b - s[2 * i + 1], static_cast<int>(a & 31)) ^ a;
    a = std::rotr(a - s[2 * i], static_cast<int>(b & 31)) ^ b;
  }
  StoreLE32(out, a - s[0]);
  StoreLE32(out + 4, b - s[1]);
}

}  // namespace dec_algo
