// The Keccak-f[1600] engines and the bit-granular sponge against a plain reference built
// from the FIPS 202 definitions (rotation offsets and round constants derived, not copied).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dec/hash/algorithms/Keccak.h"
#include "dec/hash/algorithms/KeccakEngines.h"
#include "platform/ByteOrder.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

struct TReferenceConstants {
  int Rho[5][5] = {};
  std::uint64_t Iota[24] = {};
  TReferenceConstants() {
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
    for (int round = 0; round < 24; ++round)
      for (int j = 0; j <= 6; ++j)
        if (rcBit()) Iota[round] |= std::uint64_t{1} << ((1 << j) - 1);
  }
};

void ReferencePermutation(std::uint64_t a[25]) {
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

// The sponge of FIPS 202, 4, on a bit string: pad10*1, absorb, squeeze.
TBytes ReferenceSponge(std::vector<bool> bits, unsigned rate, std::size_t outputBytes) {
  bits.push_back(true);
  while ((bits.size() + 1) % rate != 0) bits.push_back(false);
  bits.push_back(true);
  std::uint64_t state[25] = {};
  for (std::size_t block = 0; block < bits.size(); block += rate) {
    for (unsigned i = 0; i < rate; ++i)
      if (bits[block + i]) state[i / 64] ^= std::uint64_t{1} << (i % 64);
    ReferencePermutation(state);
  }
  TBytes out;
  while (out.size() < outputBytes) {
    for (unsigned i = 0; i < rate / 8 && out.size() < outputBytes; ++i)
      out.push_back(static_cast<std::uint8_t>(state[i / 8] >> (8 * (i % 8))));
    if (out.size() < outputBytes) ReferencePermutation(state);
  }
  return out;
}

std::vector<bool> BitsOf(const TBytes& bytes, std::size_t bitCount) {
  std::vector<bool> bits(bitCount);
  for (std::size_t i = 0; i < bitCount; ++i) bits[i] = (bytes[i / 8] >> (i % 8)) & 1;
  return bits;
}

}  // namespace

TEST(Keccak, EveryEngineMatchesTheReferencePermutation) {
  for (const TKeccakEngineInfo& engine : KeccakEnginesOnThisCpu()) {
    for (std::size_t lanes : {0, 1, 9, 13, 17, 18, 21, 24}) {
      const TBytes data = RandomTestBytes(8 * lanes * 3, static_cast<std::uint32_t>(lanes));
      const TBytes start = RandomTestBytes(200, static_cast<std::uint32_t>(lanes + 100));
      std::uint64_t expected[25], actual[25];
      for (int i = 0; i < 25; ++i) expected[i] = actual[i] = LoadLE64(start.data() + 8 * i);
      for (int block = 0; block < 3; ++block) {
        for (std::size_t i = 0; i < lanes; ++i)
          expected[i] ^= LoadLE64(data.data() + 8 * (lanes * block + i));
        ReferencePermutation(expected);
      }
      engine.Absorb(actual, lanes ? data.data() : nullptr, lanes, 3);
      EXPECT_EQ(std::memcmp(actual, expected, sizeof expected), 0)
          << engine.Name << " lanes " << lanes;
    }
  }
}

TEST(Keccak, SpongeAbsorbsBitsLikeTheReference) {
  // Messages of every bit length around the block boundaries of two rates, absorbed in
  // byte pieces that split them at many places, the last piece carrying the partial byte.
  ForEachCodePath([](const char* path) {
    for (unsigned rate : {576u, 1344u}) {
      const std::size_t rateBytes = rate / 8;
      for (std::size_t bitCount = 0; bitCount <= 3 * rate + 9;
           bitCount += (bitCount % 8 == 7 ? 53 : 1)) {
        const TBytes message =
            RandomTestBytes((bitCount + 7) / 8, static_cast<std::uint32_t>(bitCount));
        const TBytes expected = ReferenceSponge(BitsOf(message, bitCount), rate, rateBytes + 11);
        for (std::size_t split :
             {std::size_t{0}, std::size_t{1}, rateBytes - 1, rateBytes, rateBytes + 3}) {
          const std::size_t wholeBytes = bitCount / 8;
          const std::size_t first = std::min(split, wholeBytes);
          TKeccakSponge sponge;
          KeccakSpongeInit(sponge, rate, 1600 - rate);
          KeccakAbsorb(sponge, message.data(), 8 * first);
          KeccakAbsorb(sponge, message.data() + first, bitCount - 8 * first);
          TBytes output(expected.size());
          KeccakSqueeze(sponge, output.data(), 5);  // squeezing in pieces, across a block
          KeccakSqueeze(sponge, output.data() + 5, output.size() - 5);
          ASSERT_EQ(output, expected)
              << path << " rate " << rate << " bits " << bitCount << " split " << split;
        }
      }
    }
  });
}

TEST(Keccak, AbsorbRefusesAfterPartialByteOrWhileSqueezing) {
  TKeccakSponge sponge;
  KeccakSpongeInit(sponge, 1088, 512);
  const std::uint8_t data[2] = {0x12, 0x34};
  KeccakAbsorb(sponge, data, 11);
  try {
    KeccakAbsorb(sponge, data, 8);
    FAIL();
  } catch (const EDECHashException& e) {
    EXPECT_STREQ(
        e.what(),
        "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: 11, Squeezing: False");
  }
  KeccakSpongeInit(sponge, 1088, 512);
  std::uint8_t out[4];
  KeccakSqueeze(sponge, out, sizeof out);
  try {
    KeccakAbsorb(sponge, data, 8);
    FAIL();
  } catch (const EDECHashException& e) {
    EXPECT_STREQ(e.what(),
                 "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: 0, Squeezing: True");
  }
}

TEST(Keccak, Parameters) {
  EXPECT_TRUE(KeccakValidParameters(576, 1024));
  EXPECT_TRUE(KeccakValidParameters(1536, 64));
  EXPECT_FALSE(KeccakValidParameters(1600, 0));
  EXPECT_FALSE(KeccakValidParameters(0, 1600));
  EXPECT_FALSE(KeccakValidParameters(1000, 600));
  EXPECT_FALSE(KeccakValidParameters(576, 1000));
}
