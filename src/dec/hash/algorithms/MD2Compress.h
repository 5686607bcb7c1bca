#pragma once
// MD2 (RFC 1319) over a 64-byte state: the 48-byte working buffer, whose first 16 bytes
// are the chaining value, followed by the 16-byte checksum.

#include <cstdint>

inline constexpr int MD2BlockSize = 16;
inline constexpr int MD2StateSize = 64;

extern const std::uint8_t MD2SBox[256];

void MD2Transform(std::uint8_t state[MD2StateSize], const std::uint8_t* block);
// Pads the Index pending bytes at the start of Buffer (16 bytes) with the count of missing
// bytes, then folds the checksum in as a last block; the digest is the first 16 state bytes.
void MD2Finish(std::uint8_t state[MD2StateSize], std::uint8_t* buffer, std::int32_t index);
