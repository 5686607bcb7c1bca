// The Whirlpool round-function tables, computed at compile time from each version's S-box
// and circulant matrix over GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
#include <array>

#include "dec/hash/algorithms/Whirlpool0SBox.h"
#include "dec/hash/algorithms/WhirlpoolCompress.h"

namespace {

using TSBox = std::array<std::uint8_t, 256>;

// The revised S-box, built from the mini-boxes E, E^-1 and R as the publication describes.
constexpr TSBox RevisedSBox() {
  constexpr std::uint8_t e[16] = {0x1, 0xb, 0x9, 0xc, 0xd, 0x6, 0xf, 0x3,
                                  0xe, 0x8, 0x7, 0x4, 0xa, 0x2, 0x5, 0x0};
  constexpr std::uint8_t r[16] = {0x7, 0xc, 0xb, 0xd, 0xe, 0x4, 0x9, 0xf,
                                  0x6, 0x3, 0x8, 0xa, 0x2, 0x5, 0x1, 0x0};
  std::uint8_t eInverse[16] = {};
  for (int i = 0; i < 16; ++i) eInverse[e[i]] = static_cast<std::uint8_t>(i);
  TSBox s{};
  // For u = 0: hi = e[0] = 1 and lo = eInverse[0] = 15, so mix = r[14] = 1, and the result is e[0]
  // << 4 | eInverse[14] = 0x18.
  for (int u = 0; u < 256; ++u) {
    const int hi = e[u >> 4], lo = eInverse[u & 15];
    const int mix = r[hi ^ lo];
    s[u] = static_cast<std::uint8_t>(e[hi ^ mix] << 4 | eInverse[lo ^ mix]);
  }
  return s;
}

constexpr TSBox FirstSBox() {
  TSBox s{};
  for (int i = 0; i < 256; ++i) s[i] = Whirlpool0SBox[i];
  return s;
}

// Multiplies in the field by shift and xor. When the shift pushes out the top bit, 0x1d, the low
// part of the modulus, is xored in: Times(0x80, 2) gives 0x1d.
constexpr std::uint8_t Times(std::uint8_t a, std::uint8_t b) {
  std::uint8_t p = 0;
  for (; b; b >>= 1) {
    if (b & 1) p ^= a;
    a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1d : 0));
  }
  return p;
}

constexpr TWhirlpoolTables MakeTables(const TSBox& s, const std::uint8_t (&matrix)[8]) {
  TWhirlpoolTables t{};
  for (int x = 0; x < 256; ++x) {
    std::uint64_t row = 0;
    // The product with matrix[0] ends up in the top byte, matching RoundFunction, which counts
    // bytes from the top.
    for (int j = 0; j < 8; ++j) row = row << 8 | Times(s[x], matrix[j]);
    // Rotates right by k bytes. k = 0 is handled apart because a shift by 64 is undefined and
    // would be rejected in a constant expression.
    for (int k = 0; k < 8; ++k) t.C[k][x] = k == 0 ? row : (row >> (8 * k) | row << (64 - 8 * k));
  }
  for (int r = 0; r < 10; ++r) {
    std::uint64_t c = 0;
    // Ten rounds of eight bytes use S-box entries 0 to 79, the first of each eight in the top
    // byte.
    for (int j = 0; j < 8; ++j) c = c << 8 | s[8 * r + j];
    t.R[r] = c;
  }
  return t;
}

constexpr std::uint8_t kMatrixOld[8] = {1, 1, 3, 1, 5, 8, 9, 5};
constexpr std::uint8_t kMatrixFinal[8] = {1, 1, 4, 1, 8, 5, 2, 9};

}  // namespace

// constinit makes the build fail if the tables cannot be computed at compile time, so they are
// ready before any dynamic initialiser runs.
constinit const TWhirlpoolTables Whirlpool0Tables = MakeTables(FirstSBox(), kMatrixOld);
constinit const TWhirlpoolTables WhirlpoolTTables = MakeTables(RevisedSBox(), kMatrixOld);
constinit const TWhirlpoolTables Whirlpool1Tables = MakeTables(RevisedSBox(), kMatrixFinal);
