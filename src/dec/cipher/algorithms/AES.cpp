/*
 * Picks an AES engine and expands a key into one schedule for both directions. The expansion
 * borrows the engine's SubWord and InvMixRoundKey, so the same engine must later process the
 * blocks.
 */
#include "dec/cipher/algorithms/AES.h"

#include <bit>

#include "dec/cipher/algorithms/AESEngines.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"
#include "platform/Exceptions.h"

const TAESEngine& AESSelectEngine() {
#if defined(__x86_64__)
  if (CpuFeatures().AESNI && CpuFeatures().SSE41) return AESNIEngine;
#endif
  return AESPortableEngine;
}

int AESExpandKey(const TAESEngine& engine, const std::uint8_t* key, std::size_t keySize,
                 std::uint8_t* schedule) {
  Assert(keySize == 16 || keySize == 24 || keySize == 32, "AES key must be 16, 24 or 32 bytes");
  const std::size_t nk = keySize / 4;
  // A 16-byte key gives 10 rounds and 44 words; a 32-byte key gives 14 rounds and fills all 60
  // words of w.
  const int rounds = static_cast<int>(nk) + 6;
  const std::size_t words = 4 * static_cast<std::size_t>(rounds + 1);
  std::uint32_t w[60];
  for (std::size_t i = 0; i < nk; ++i) w[i] = LoadLE32(key + 4 * i);
  std::uint8_t rcon = 1;
  for (std::size_t i = nk; i < words; ++i) {
    std::uint32_t t = w[i - 1];
    if (i % nk == 0) {
      // In a little-endian word, rotating right by 8 moves the first byte to the end, and rcon
      // enters the new first byte.
      t = engine.SubWord(std::rotr(t, 8)) ^ rcon;
      // 0x80 becomes 0x11B, cut to 0x1B.
      rcon = static_cast<std::uint8_t>((rcon << 1) ^ ((rcon >> 7) * 0x1B));  // times x
    } else if (nk > 6 && i % nk == 4) {
      t = engine.SubWord(t);
    }
    w[i] = w[i - nk] ^ t;
  }
  // Encryption keys in order; the inverse cipher takes them backwards, the inner ones
  // passed through InvMixColumns.
  std::uint8_t* decryption = schedule + AESScheduleSize / 2;
  for (std::size_t i = 0; i < words; ++i) StoreLE32(schedule + 4 * i, w[i]);
  for (int r = 0; r <= rounds; ++r) {
    std::uint8_t* roundKey = decryption + 16 * r;
    for (int c = 0; c < 4; ++c) StoreLE32(roundKey + 4 * c, w[4 * (rounds - r) + c]);
    // The first and last keys are only XORed in, so they stay unmixed.
    if (r != 0 && r != rounds) engine.InvMixRoundKey(roundKey);
  }
  WipeBuffer(w, sizeof w);
  return rounds;
}
