#pragma once
// The Keccak-f[1600] block engines behind KeccakSelectEngine (see Keccak.h for the
// contract of TKeccakAbsorbBlocks).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dec/hash/algorithms/Keccak.h"

void KeccakAbsorbBlocksPortable(std::uint64_t* state, const std::uint8_t* data, std::size_t lanes,
                                std::size_t blocks);
#if defined(__x86_64__)
// The scalar code with plain chi (no lane complementing), compiled for ANDN and RORX.
void KeccakAbsorbBlocksBmi(std::uint64_t* state, const std::uint8_t* data, std::size_t lanes,
                           std::size_t blocks);
// AVX-512VL: every lane in a vector register of its own.
void KeccakAbsorbBlocksAvx512(std::uint64_t* state, const std::uint8_t* data, std::size_t lanes,
                              std::size_t blocks);
// AVX-512VL: rows 0 and 1, and rows 2 and 3, paired in vector registers.
void KeccakAbsorbBlocksAvx512RowPairs(std::uint64_t* state, const std::uint8_t* data,
                                      std::size_t lanes, std::size_t blocks);
#endif

struct TKeccakEngineInfo {
  const char* Name;
  TKeccakAbsorbBlocks Absorb;
};
// Every engine this CPU can run, the portable one first (whether or not the portable
// paths are forced).
std::vector<TKeccakEngineInfo> KeccakEnginesOnThisCpu();
