#pragma once
// SAFER's exponential and logarithm tables: exp[x] = 45^x mod 257 (256 stored as 0), as the
// SAFER publication defines them.

#include <array>
#include <cstdint>

namespace dec_algo {

struct SAFERTables {
  std::array<std::uint8_t, 256> Exp, Log;
};

constexpr SAFERTables MakeSAFERTables() {
  SAFERTables t{};
  std::uint32_t v = 1;
  for (int i = 0; i < 256; ++i) {
    t.Exp[i] = static_cast<std::uint8_t>(v & 0xff);
    t.Log[v & 0xff] = static_cast<std::uint8_t>(i);
    v = v * 45 % 257;
  }
  return t;
}

inline constexpr SAFERTables kSAFERTables = MakeSAFERTables();
static_assert(kSAFERTables.Exp[1] == 45 && kSAFERTables.Exp[128] == 0 &&
              kSAFERTables.Log[0] == 128);

}  // namespace dec_algo
