#pragma once
// Helpers of the benchmark programs: deterministic inputs and byte counting.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "dec/core/DECTypes.h"

// Size bytes of a fixed pattern; Salt makes keys, vectors and data differ.
inline TBytes BenchPattern(std::size_t size, std::uint8_t salt = 7) {
  TBytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + salt);
  return data;
}

// Reports Bytes per iteration as the benchmark's throughput.
inline void CountBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
