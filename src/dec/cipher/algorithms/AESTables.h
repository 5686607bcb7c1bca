#pragma once
// AES substitution tables, derived at compile time from the inverse in GF(2^8) modulo
// x^8 + x^4 + x^3 + x + 1 followed by the affine map of FIPS 197, section 5.1.1.

#include <array>
#include <cstdint>

namespace aes_tables {

constexpr std::uint8_t Times2(std::uint8_t a) {
  return static_cast<std::uint8_t>((a << 1) ^ ((a >> 7) * 0x1B));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (int i = 0; i < 8; ++i, a = Times2(a))
    if ((b >> i) & 1) product ^= a;
  return product;
}

// Inverses through powers of the generator 3: inverse(3^i) = 3^(255 - i).
constexpr std::array<std::uint8_t, 256> MakeSBox() {
  std::array<std::uint8_t, 256> power{}, log{};
  std::uint8_t p = 1;
  for (int i = 0; i < 255; ++i, p = static_cast<std::uint8_t>(p ^ Times2(p))) {
    power[i] = p;
    log[p] = static_cast<std::uint8_t>(i);
  }
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t inverse = x == 0 ? 0 : power[(255 - log[x]) % 255];
    std::uint8_t s = 0x63;
    for (int r = 0; r < 5; ++r)
      s ^= static_cast<std::uint8_t>((inverse << r) | (inverse >> ((8 - r) & 7)));
    box[x] = s;
  }
  return box;
}

constexpr std::array<std::uint8_t, 256> Invert(const std::array<std::uint8_t, 256>& box) {
  std::array<std::uint8_t, 256> inverse{};
  for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<std::uint8_t>(x);
  return inverse;
}

// Column contribution of one substituted byte in row 0, little-endian (row r in byte r):
// the MixColumns column (2, 1, 1, 3) or the InvMixColumns column (14, 9, 13, 11).
constexpr std::array<std::uint32_t, 256> MakeColumnTable(const std::array<std::uint8_t, 256>& box,
                                                         std::array<std::uint8_t, 4> column) {
  std::array<std::uint32_t, 256> table{};
  for (int x = 0; x < 256; ++x)
    for (int row = 0; row < 4; ++row)
      table[x] |= std::uint32_t{Multiply(box[x], column[row])} << (8 * row);
  return table;
}

inline constexpr std::array<std::uint8_t, 256> SBox = MakeSBox();
inline constexpr std::array<std::uint8_t, 256> InvSBox = Invert(SBox);
inline constexpr std::array<std::uint32_t, 256> Encrypt = MakeColumnTable(SBox, {2, 1, 1, 3});
inline constexpr std::array<std::uint32_t, 256> Decrypt = MakeColumnTable(InvSBox, {14, 9, 13, 11});

}  // namespace aes_tables
