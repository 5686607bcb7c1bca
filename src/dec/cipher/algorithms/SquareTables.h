#pragma once
// Square's S-box and round tables, generated from their field construction: the S-box is
// inversion in GF(2^8) modulo x^8+x^7+x^6+x^5+x^4+x^2+1 followed by the published affine
// map; theta multiplies each row by c(x) = 2 + x + x^2 + 3x^3 modulo x^4 + 1.

#include <array>
#include <cstdint>

namespace square {

constexpr unsigned kPoly = 0x1F5;

constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
  unsigned r = 0, x = a;
  for (; b; b >>= 1) {
    if (b & 1) r ^= x;
    x <<= 1;
    if (x & 0x100) x ^= kPoly;
  }
  return static_cast<std::uint8_t>(r);
}

// x^254, the inverse of x (and 0 for 0).
constexpr std::uint8_t GfInverse(std::uint8_t x) {
  std::uint8_t result = 1, base = x;
  for (unsigned e = 254; e; e >>= 1) {
    if (e & 1) result = GfMul(result, base);
    base = GfMul(base, base);
  }
  return result;
}

// The affine map: the image of bit i of the inverse is kAffineColumns[i]; then 0xB1 is added.
constexpr std::uint8_t kAffineColumns[8] = {0x7F, 0xDA, 0xBC, 0x78, 0xF0, 0x60, 0xC0, 0x80};
constexpr std::uint8_t kAffineConstant = 0xB1;

// The coefficients of theta, c(x), and of its inverse, d(x), lowest power first; byte j of a
// row (most significant first) is the coefficient of x^j.
constexpr std::uint8_t kTheta[4] = {0x02, 0x01, 0x01, 0x03};
constexpr std::uint8_t kThetaInverse[4] = {0x0E, 0x09, 0x0D, 0x0B};

struct Tables {
  std::array<std::uint8_t, 256> Se, Sd;
  // Te[k][x]: row-k byte x through the S-box and pi, times theta (most significant byte
  // first); Td the same for decryption.
  std::array<std::array<std::uint32_t, 256>, 4> Te, Td;
};

constexpr std::uint32_t ThetaColumn(const std::uint8_t (&c)[4], int k, std::uint8_t s) {
  std::uint32_t w = 0;
  for (int j = 0; j < 4; ++j) w |= std::uint32_t{GfMul(c[(j - k + 4) % 4], s)} << (24 - 8 * j);
  return w;
}

constexpr Tables MakeTables() {
  Tables t{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t inv = GfInverse(static_cast<std::uint8_t>(x));
    std::uint8_t y = kAffineConstant;
    for (int i = 0; i < 8; ++i)
      if ((inv >> i) & 1) y ^= kAffineColumns[i];
    t.Se[x] = y;
    t.Sd[y] = static_cast<std::uint8_t>(x);
  }
  for (int k = 0; k < 4; ++k) {
    for (int x = 0; x < 256; ++x) {
      t.Te[k][x] = ThetaColumn(kTheta, k, t.Se[x]);
      t.Td[k][x] = ThetaColumn(kThetaInverse, k, t.Sd[x]);
    }
  }
  return t;
}

// theta on one row.
constexpr std::uint32_t Theta(const std::uint8_t (&c)[4], std::uint32_t row) {
  std::uint32_t w = 0;
  for (int k = 0; k < 4; ++k)
    w ^= ThetaColumn(c, k, static_cast<std::uint8_t>(row >> (24 - 8 * k)));
  return w;
}
static_assert(Theta(kThetaInverse, Theta(kTheta, 0x01234567)) == 0x01234567 &&
                  Theta(kThetaInverse, Theta(kTheta, 0xFEDCBA98)) == 0xFEDCBA98,
              "d(x) inverts c(x)");

}  // namespace square
