/*
 * Expands a 16-byte key into 16 groups of four round keys and encrypts or decrypts one block with
 * them. Schedule and rounds share one pattern: the low ten bits of a word select a table entry
 * that changes the next word, and the word is then rotated by ten bits so that other bits are used
 * next time.
 */
#include "dec/cipher/algorithms/Q128Core.h"

#include <bit>

#include "dec/cipher/algorithms/Q128Table.h"
#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

inline std::uint32_t Q(std::uint32_t x) { return kQ128Table[x & 0x3FF]; }

}  // namespace

void Q128MakeSchedule(const std::uint8_t* key16, Q128KeySchedule& schedule) {
  std::uint32_t w0 = LoadLE32(key16), w1 = LoadLE32(key16 + 4), w2 = LoadLE32(key16 + 8),
                w3 = LoadLE32(key16 + 12);
  int next = 0;
  for (int n = 19; n >= 1; --n) {
    const std::uint32_t a = w0;
    w1 ^= Q(a);
    w0 = std::rotr(a, 10);
    w2 ^= Q(w1);
    w1 = std::rotr(w1, 10);
    w3 ^= Q(w2);
    w2 = std::rotr(w2, 10);
    w0 ^= Q(w3);
    w3 = std::rotr(w3, 10);
    // The first three of the 19 passes (n = 19, 18, 17) only stir the key; the other 16 each fill
    // one row.
    if (n <= 16) {
      std::uint32_t* k = schedule.RoundKeys[next++];
      k[0] = w0, k[1] = w1, k[2] = w2, k[3] = w3;
    }
  }
}

void Q128EncryptBlock(const Q128KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t b0 = LoadLE32(in), b1 = LoadLE32(in + 4), b2 = LoadLE32(in + 8),
                b3 = LoadLE32(in + 12);
  for (const auto& k : schedule.RoundKeys) {
    const std::uint32_t f = b0;
    // The lookup uses b0 before its rotation, and the key is added to the table entry before the
    // XOR.
    b1 ^= Q(f) + k[0];
    b0 = std::rotl(f, 10);
    b2 ^= Q(b1) + k[1];
    b1 = std::rotl(b1, 10);
    b3 ^= Q(b2) + k[2];
    b2 = std::rotl(b2, 10);
    b0 ^= Q(b3) + k[3];
    b3 = std::rotl(b3, 10);
  }
  StoreLE32(out, b0);
  StoreLE32(out + 4, b1);
  StoreLE32(out + 8, b2);
  StoreLE32(out + 12, b3);
}

void Q128DecryptBlock(const Q128KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t b0 = LoadLE32(in), b1 = LoadLE32(in + 4), b2 = LoadLE32(in + 8),
                b3 = LoadLE32(in + 12);
  for (int r = 15; r >= 0; --r) {
    const std::uint32_t* k = schedule.RoundKeys[r];
    // Each rotation is undone before the lookup, so that Q sees the value encryption used; the
    // words go from b3 back to b0.
    b3 = std::rotr(b3, 10);
    b0 ^= Q(b3) + k[3];
    b2 = std::rotr(b2, 10);
    b3 ^= Q(b2) + k[2];
    b1 = std::rotr(b1, 10);
    b2 ^= Q(b1) + k[1];
    b0 = std::rotr(b0, 10);
    b1 ^= Q(b0) + k[0];
  }
  StoreLE32(out, b0);
  StoreLE32(out + 4, b1);
  StoreLE32(out + 8, b2);
  StoreLE32(out + 12, b3);
}

}  // namespace dec_algo
