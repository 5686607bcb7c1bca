/*
 * Expands a key of variable length into 64 words and runs 16 mixing rounds over four 16-bit words,
 * with a mashing step after the fifth and the eleventh. Mixing uses up the key words in order
 * through the running index j, while mashing picks them by data. Decryption starts j at 63 and
 * undoes everything backwards.
 */
#include "dec/cipher/algorithms/RC2Core.h"

#include <bit>
#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

constexpr int kShift[4] = {1, 2, 3, 5};

inline std::uint16_t Rotl16(std::uint16_t v, int s) {
  return static_cast<std::uint16_t>(v << s | v >> (16 - s));
}

inline void Mix(std::uint16_t* r, const std::uint16_t* k, int& j) {
  for (int i = 0; i < 4; ++i) {
    const std::uint16_t a = r[(i + 3) & 3], b = r[(i + 2) & 3], c = r[(i + 1) & 3];
    // Bits set in a select from b, clear bits from c. Four key words go into each call, so 16
    // rounds use all 64.
    r[i] = Rotl16(static_cast<std::uint16_t>(r[i] + k[j++] + (a & b) + (~a & c)), kShift[i]);
  }
}

inline void Mash(std::uint16_t* r, const std::uint16_t* k) {
  for (int i = 0; i < 4; ++i) r[i] = static_cast<std::uint16_t>(r[i] + k[r[(i + 3) & 3] & 63]);
}

inline void ReverseMix(std::uint16_t* r, const std::uint16_t* k, int& j) {
  for (int i = 3; i >= 0; --i) {
    const std::uint16_t a = r[(i + 3) & 3], b = r[(i + 2) & 3], c = r[(i + 1) & 3];
    r[i] = static_cast<std::uint16_t>(std::rotr(r[i], kShift[i]) - k[j--] - (a & b) - (~a & c));
  }
}

inline void ReverseMash(std::uint16_t* r, const std::uint16_t* k) {
  // Goes from r[3] down, so each word's neighbour holds the value that indexed the key in Mash.
  for (int i = 3; i >= 0; --i) r[i] = static_cast<std::uint16_t>(r[i] - k[r[(i + 3) & 3] & 63]);
}

}  // namespace

void RC2MakeSchedule(const std::uint8_t* key, int keySize, int effectiveBits,
                     RC2KeySchedule& schedule) {
  std::uint8_t l[128];
  std::memcpy(l, key, static_cast<std::size_t>(keySize));
  // Extends the key to 128 bytes, each from the previous byte and the one keySize back; a 128-byte
  // key skips this loop.
  for (int i = keySize; i < 128; ++i) l[i] = kRC2PiTable[(l[i - 1] + l[i - keySize]) & 255];
  const int t8 = (effectiveBits + 7) / 8;
  // Masks the surplus bits of the top byte: 63 effective bits give t8 = 8 and tm = 0x7f. With 1024
  // bits t8 is 128, tm is 0xff and the loop below does not run.
  const std::uint8_t tm = static_cast<std::uint8_t>(0xff >> (8 * t8 - effectiveBits));
  l[128 - t8] = kRC2PiTable[l[128 - t8] & tm];
  for (int i = 127 - t8; i >= 0; --i) l[i] = kRC2PiTable[l[i + 1] ^ l[i + t8]];
  for (int i = 0; i < 64; ++i) schedule.K[i] = LoadLE16(l + 2 * i);
  WipeObjects(l);
}

void RC2EncryptBlock(const RC2KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  std::uint16_t r[4];
  for (int i = 0; i < 4; ++i) r[i] = LoadLE16(in + 2 * i);
  int j = 0;
  for (int round = 0; round < 16; ++round) {
    Mix(r, schedule.K, j);
    if (round == 4 || round == 10) Mash(r, schedule.K);
  }
  for (int i = 0; i < 4; ++i) StoreLE16(out + 2 * i, r[i]);
}

void RC2DecryptBlock(const RC2KeySchedule& schedule, const std::uint8_t* in, std::uint8_t* out) {
  std::uint16_t r[4];
  for (int i = 0; i < 4; ++i) r[i] = LoadLE16(in + 2 * i);
  int j = 63;
  for (int round = 15; round >= 0; --round) {
    ReverseMix(r, schedule.K, j);
    // Rounds 11 and 5 are the ones that followed a mash in encryption, so it is undone right after
    // them.
    if (round == 11 || round == 5) ReverseMash(r, schedule.K);
  }
  for (int i = 0; i < 4; ++i) StoreLE16(out + 2 * i, r[i]);
}

}  // namespace dec_algo
