/*
 * Mixes each 16-byte block into the chaining bytes while a running checksum gathers in the state's
 * last 16 bytes; finishing pads, then feeds that checksum through the same transform.
 */
#include "dec/hash/algorithms/MD2Compress.h"

#include <cstring>

void MD2Transform(std::uint8_t state[MD2StateSize], const std::uint8_t* block) {
  std::uint8_t* x = state;
  std::uint8_t* checksum = state + 48;
  for (int i = 0; i < 16; ++i) {
    x[16 + i] = block[i];
    x[32 + i] = static_cast<std::uint8_t>(x[i] ^ block[i]);
  }
  std::uint8_t t = 0;
  for (int round = 0; round < 18; ++round) {
    for (int k = 0; k < 48; ++k) t = x[k] ^= MD2SBox[t];
    t = static_cast<std::uint8_t>(t + round);
  }
  std::uint8_t l = checksum[15];
  for (int i = 0; i < 16; ++i) l = checksum[i] ^= MD2SBox[block[i] ^ l];
}

void MD2Finish(std::uint8_t state[MD2StateSize], std::uint8_t* buffer, std::int32_t index) {
  // Index must be 0 to 15: 13 appends three bytes of value 3, and 0 fills a whole block with 16.
  const auto missing = static_cast<std::uint8_t>(MD2BlockSize - index);
  std::memset(buffer + index, missing, missing);
  MD2Transform(state, buffer);
  std::uint8_t checksum[16];
  std::memcpy(checksum, state + 48, 16);
  MD2Transform(state, checksum);
}
