// The Keccak-f[1600] engines and the bit-granular sponge against the plain reference
// written from the FIPS 202 definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dec/hash/algorithms/Keccak.h"
#include "dec/hash/algorithms/KeccakEngines.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"
#include "support/KeccakReference.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

// Tests the Keccak layers from the bottom up against a plain reference: first the block engines,
// then the choice of engine, and last the sponge that feeds them. An engine absorbs whole blocks
// into a 25-lane state, and the sponge adds buffering, messages that end within a byte, and
// squeezing. The closing tests cover what the sponge refuses and which pairs of rate and capacity
// are valid.
TEST(Keccak, EveryEngineMatchesTheReferencePermutation) {
  for (const TKeccakEngineInfo& engine : KeccakEnginesOnThisCpu()) {
    // Rates in 64-bit lanes: 9 lanes are 576 bits and 21 are 1344. With 0 lanes nothing is mixed
    // in and only the permutation is tested.
    for (std::size_t lanes : {0, 1, 9, 13, 17, 18, 21, 24}) {
      const TBytes data = RandomTestBytes(8 * lanes * 3, static_cast<std::uint32_t>(lanes));
      // A random starting state of 25 lanes also fills the lanes beyond the rate, which an engine
      // must permute but not absorb into.
      const TBytes start = RandomTestBytes(200, static_cast<std::uint32_t>(lanes + 100));
      std::uint64_t expected[25], actual[25];
      for (int i = 0; i < 25; ++i) expected[i] = actual[i] = LoadLE64(start.data() + 8 * i);
      for (int block = 0; block < 3; ++block) {
        for (std::size_t i = 0; i < lanes; ++i)
          expected[i] ^= LoadLE64(data.data() + 8 * (lanes * block + i));
        ReferenceKeccakF1600(expected);
      }
      // Even with no lanes and no data, the three blocks must give three permutations.
      engine.Absorb(actual, lanes ? data.data() : nullptr, lanes, 3);
      EXPECT_EQ(std::memcmp(actual, expected, sizeof expected), 0)
          << engine.Name << " lanes " << lanes;
    }
  }
}

TEST(Keccak, SelectionTakesTheLastEngineUnlessPortableIsForced) {
  // The engines are listed from the portable one to the most capable one this CPU runs.
  const bool saved = PortableForced();
  SetPortableForced(false);
  EXPECT_EQ(KeccakSelectEngine(), KeccakEnginesOnThisCpu().back().Absorb);
  SetPortableForced(true);
  EXPECT_EQ(KeccakSelectEngine(), &KeccakAbsorbBlocksPortable);
  // The setting outlives this test, so it is put back. The checks above are EXPECT rather than
  // ASSERT, which lets a failure still reach this line.
  SetPortableForced(saved);
}

TEST(Keccak, SpongeAbsorbsBitsLikeTheReference) {
  // Messages of every bit length around the block boundaries of two rates, absorbed in
  // byte pieces that split them at many places, the last piece carrying the partial byte,
  // on every engine this CPU runs.
  for (const TKeccakEngineInfo& engine : KeccakEnginesOnThisCpu()) {
    for (unsigned rate : {576u, 1344u}) {
      const std::size_t rateBytes = rate / 8;
      for (std::size_t bitCount = 0; bitCount <= 3 * rate + 9;
           bitCount += (bitCount % 8 == 7 ? 53 : 1)) {
        // Rounds up to whole bytes: 11 bits need 2.
        const TBytes message =
            RandomTestBytes((bitCount + 7) / 8, static_cast<std::uint32_t>(bitCount));
        // Asking for 11 bytes more than the rate makes the squeeze go on into a second block.
        const TBytes expected = ReferenceSponge(BitsOf(message, bitCount), rate, rateBytes + 11);
        for (std::size_t split :
             {std::size_t{0}, std::size_t{1}, rateBytes - 1, rateBytes, rateBytes + 3}) {
          const std::size_t wholeBytes = bitCount / 8;
          // Limits the first piece to whole bytes, as nothing can be absorbed after a partial
          // byte.
          const std::size_t first = std::min(split, wholeBytes);
          TKeccakSponge sponge;
          KeccakSpongeInit(sponge, rate, 1600 - rate);
          // Set after KeccakSpongeInit so that the engine chosen here is the one in force.
          sponge.Engine = engine.Absorb;
          KeccakAbsorb(sponge, message.data(), 8 * first);
          KeccakAbsorb(sponge, message.data() + first, bitCount - 8 * first);
          TBytes output(expected.size());
          KeccakSqueeze(sponge, output.data(), 5);  // squeezing in pieces, across a block
          KeccakSqueeze(sponge, output.data() + 5, output.size() - 5);
          ASSERT_EQ(output, expected)
              << engine.Name << " rate " << rate << " bits " << bitCount << " split " << split;
        }
      }
    }
  }
}

TEST(Keccak, AbsorbRefusesAfterPartialByteOrWhileSqueezing) {
  TKeccakSponge sponge;
  KeccakSpongeInit(sponge, 1088, 512);
  const std::uint8_t data[2] = {0x12, 0x34};
  // 11 bits are one byte and 3 bits, so the next byte could no longer be placed on a byte
  // boundary.
  KeccakAbsorb(sponge, data, 11);
  ExpectError<EDECHashException>(
      [&] { KeccakAbsorb(sponge, data, 8); },
      "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: 11, Squeezing: False");
  // Init clears the partial byte, leaving squeezing as the only reason for the second refusal.
  KeccakSpongeInit(sponge, 1088, 512);
  std::uint8_t out[4];
  KeccakSqueeze(sponge, out, sizeof out);
  ExpectError<EDECHashException>(
      [&] { KeccakAbsorb(sponge, data, 8); },
      "Absorb: number of bits mod 8 <> 0 or squeezing active. Bits: 0, Squeezing: True");
}

TEST(Keccak, Parameters) {
  // Rate and capacity must add up to 1600, neither may be 0, and the rate must be a multiple of
  // 64. Thus 1000 fails at 15.625 lanes, and 576 with 1000 fails because the sum is 1576.
  EXPECT_TRUE(KeccakValidParameters(576, 1024));
  EXPECT_TRUE(KeccakValidParameters(1536, 64));
  EXPECT_FALSE(KeccakValidParameters(1600, 0));
  EXPECT_FALSE(KeccakValidParameters(0, 1600));
  EXPECT_FALSE(KeccakValidParameters(1000, 600));
  EXPECT_FALSE(KeccakValidParameters(576, 1000));
}
