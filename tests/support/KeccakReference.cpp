/*
 * Computes Keccak one bit or lane at a time, straight from the definition. BitsOf turns bytes into
 * the bit list that ReferenceSponge pads, absorbs and squeezes, with ReferenceKeccakF1600 as the
 * permutation between blocks. The rotation and round constants are generated once, on first use.
 */
#include "support/KeccakReference.h"

#include <bit>

namespace {

struct TReferenceConstants {
  int Rho[5][5] = {};
  std::uint64_t Iota[24] = {};
  TReferenceConstants() {
    // Starts at lane (1,0) with offset 1, then (0,2) with offset 3. Lane (0,0) is not on the walk
    // and keeps offset 0.
    for (int t = 0, x = 1, y = 0; t < 24; ++t) {  // FIPS 202, 3.2.2
      Rho[x][y] = ((t + 1) * (t + 2) / 2) % 64;
      const int nextY = (2 * x + 3 * y) % 5;
      x = y;
      y = nextY;
    }
    std::uint8_t lfsr = 1;  // rc(t) of FIPS 202, 3.2.5
    const auto rcBit = [&lfsr] {
      const bool bit = lfsr & 1;
      lfsr = static_cast<std::uint8_t>((lfsr << 1) ^ ((lfsr & 0x80) ? 0x71 : 0));
      return bit;
    };
    // The register runs on across rounds, seven bits each. Round 0 draws 1 and six zeros, so its
    // constant is 1.
    for (int round = 0; round < 24; ++round)
      for (int j = 0; j <= 6; ++j)
        if (rcBit()) Iota[round] |= std::uint64_t{1} << ((1 << j) - 1);
  }
};

}  // namespace

void ReferenceKeccakF1600(std::uint64_t a[25]) {
  static const TReferenceConstants k;
  const auto at = [a](int x, int y) -> std::uint64_t& { return a[x + 5 * y]; };
  for (int round = 0; round < 24; ++round) {
    std::uint64_t c[5], b[25];
    for (int x = 0; x < 5; ++x) c[x] = at(x, 0) ^ at(x, 1) ^ at(x, 2) ^ at(x, 3) ^ at(x, 4);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) at(x, y) ^= c[(x + 4) % 5] ^ std::rotl(c[(x + 1) % 5], 1);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        b[y + 5 * ((2 * x + 3 * y) % 5)] = std::rotl(at(x, y), k.Rho[x][y]);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        at(x, y) = b[x + 5 * y] ^ (~b[(x + 1) % 5 + 5 * y] & b[(x + 2) % 5 + 5 * y]);
    a[0] ^= k.Iota[round];
  }
}

// The caller must already have appended any domain suffix bits. Padding is a one, zeros and a one:
// with rate 1088 an empty input fills one block, while 1087 bits leave no room for the second one
// and spill into another block.
TBytes ReferenceSponge(std::vector<bool> bits, unsigned rate, std::size_t outputBytes) {
  bits.push_back(true);
  while ((bits.size() + 1) % rate != 0) bits.push_back(false);
  bits.push_back(true);
  std::uint64_t state[25] = {};
  for (std::size_t block = 0; block < bits.size(); block += rate) {
    for (unsigned i = 0; i < rate; ++i)
      if (bits[block + i]) state[i / 64] ^= std::uint64_t{1} << (i % 64);
    ReferenceKeccakF1600(state);
  }
  TBytes out;
  while (out.size() < outputBytes) {
    for (unsigned i = 0; i < rate / 8 && out.size() < outputBytes; ++i)
      out.push_back(static_cast<std::uint8_t>(state[i / 8] >> (8 * (i % 8))));
    // Permutes again only when the rate part is used up and output is still owed.
    if (out.size() < outputBytes) ReferenceKeccakF1600(state);
  }
  return out;
}

std::vector<bool> BitsOf(TByteView bytes, std::size_t bitCount) {
  std::vector<bool> bits(bitCount);
  // Lowest bit first: byte 0x06 starts 0, 1, 1.
  for (std::size_t i = 0; i < bitCount; ++i) bits[i] = (bytes[i / 8] >> (i % 8)) & 1;
  return bits;
}
