#pragma once
// Whirlpool (Barreto, Rijmen): Miyaguchi-Preneel over the 10-round block cipher W. The three
// published versions differ only in the S-box and the circulant matrix, which together give
// the eight round-function tables and the round constants.

#include <cstdint>

inline constexpr int WhirlpoolBlockSize = 64;

struct TWhirlpoolTables {
  std::uint64_t C[8][256];  // C[k][x]: row x of the S-box times the matrix, turned by k bytes
  std::uint64_t R[10];      // round constants: the S-box bytes 8(r-1) .. 8r-1
};

// Whirlpool-0 (first S-box, matrix 1 1 3 1 5 8 9 5), Whirlpool-T (revised S-box, same
// matrix) and the final Whirlpool (revised S-box, matrix 1 1 4 1 8 5 2 9).
extern const TWhirlpoolTables Whirlpool0Tables;
extern const TWhirlpoolTables WhirlpoolTTables;
extern const TWhirlpoolTables Whirlpool1Tables;

// State: 64 bytes, the chaining value as it is output.
void WhirlpoolTransform(std::uint8_t state[64], const std::uint8_t* block,
                        const TWhirlpoolTables& tables);
// Appends PaddingByte to the Index pending bytes of Buffer (64 bytes), then the 256-bit bit
// count big-endian in the last 32 bytes, over one or two final blocks.
void WhirlpoolFinish(std::uint8_t state[64], std::uint8_t* buffer, std::int32_t index,
                     std::uint8_t paddingByte, const std::uint32_t bitCount[8],
                     const TWhirlpoolTables& tables);
