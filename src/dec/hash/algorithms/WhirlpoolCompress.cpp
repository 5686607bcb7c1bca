/*
 * Runs a block cipher keyed by the chaining value over each message block and folds the result
 * back into that value. WhirlpoolTransform uses RoundFunction twice per round, for the key and for
 * the data; WhirlpoolFinish pads and calls it once or twice. The same tables must be passed for
 * the whole message.
 */
#include "dec/hash/algorithms/WhirlpoolCompress.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// One application of the round function (gamma, pi and theta through the tables) plus the
// round key.
inline void RoundFunction(const TWhirlpoolTables& t, const std::uint64_t in[8],
                          const std::uint64_t key[8], std::uint64_t out[8]) {
  for (int i = 0; i < 8; ++i) {
    std::uint64_t v = key[i];
    for (int k = 0; k < 8; ++k)
      v ^= t.C[k][static_cast<std::uint8_t>(in[(i - k + 8) & 7] >> (56 - 8 * k))];
    out[i] = v;
  }
}

}  // namespace

void WhirlpoolTransform(std::uint8_t state[64], const std::uint8_t* block,
                        const TWhirlpoolTables& tables) {
  std::uint64_t h[8], m[8], k[8], s[8], tmp[8];
  for (int i = 0; i < 8; ++i) {
    h[i] = LoadBE64(state + 8 * i);
    m[i] = LoadBE64(block + 8 * i);
    k[i] = h[i];
    s[i] = m[i] ^ k[i];
  }
  static constexpr std::uint64_t kNoKey[8] = {};
  for (int r = 0; r < 10; ++r) {
    // The key goes through the same round with an all-zero key, then takes its constant in word 0.
    // This must precede the data round, which uses the new key.
    RoundFunction(tables, k, kNoKey, tmp);
    tmp[0] ^= tables.R[r];
    std::memcpy(k, tmp, sizeof k);
    RoundFunction(tables, s, k, tmp);
    std::memcpy(s, tmp, sizeof s);
  }
  for (int i = 0; i < 8; ++i) StoreBE64(state + 8 * i, h[i] ^ s[i] ^ m[i]);
}

void WhirlpoolFinish(std::uint8_t state[64], std::uint8_t* buffer, std::int32_t index,
                     std::uint8_t paddingByte, const std::uint32_t bitCount[8],
                     const TWhirlpoolTables& tables) {
  buffer[index++] = paddingByte;
  // The length needs the last 32 bytes. With 31 pending bytes the padding byte makes 32 and one
  // block suffices; with 32 it makes 33, and the length moves to a second block.
  if (index > WhirlpoolBlockSize - 32) {
    std::memset(buffer + index, 0, WhirlpoolBlockSize - index);
    WhirlpoolTransform(state, buffer, tables);
    index = 0;
  }
  std::memset(buffer + index, 0, WhirlpoolBlockSize - index);
  // bitCount[0] is the least significant word, so it is written last.
  for (int i = 0; i < 8; ++i) StoreBE32(buffer + 32 + 4 * i, bitCount[7 - i]);
  WhirlpoolTransform(state, buffer, tables);
}
