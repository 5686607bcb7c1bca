/*
 * Tests RC5 with 32-bit words at two levels. The core is held to published vectors and to Crypto++
 * over many round counts and key lengths. The class is then compared with that core on padded
 * keys, so its results rest on the core tests, and its rules for setting rounds are checked
 * separately.
 */
#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/RC5.h"
#include "dec/cipher/algorithms/RC5Core.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// The same round count goes to the schedule and to the block function, which have to agree on how
// many subkeys there are.
TBytes Ours(const TBytes& key, int rounds, const TBytes& block, bool encrypt) {
  auto s = std::make_unique<RC5KeySchedule>();
  RC5MakeSchedule(key.data(), static_cast<int>(key.size()), rounds, *s);
  TBytes out(8);
  (encrypt ? RC5EncryptBlock : RC5DecryptBlock)(*s, rounds, block.data(), out.data());
  return out;
}

TEST(RC5Core, PublishedVectors) {
  // Rivest's RC5-32/12/16 examples: key, plaintext, ciphertext.
  const auto f = ReadHexFields(kCryptoppTestData + "rc5val.dat");
  // The fields are read in threes, so a count that is not a multiple of 3 would make the loop
  // index past the end.
  ASSERT_EQ(f.size() % 3, 0u);
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    EXPECT_EQ(Ours(f[i], 12, f[i + 1], true), f[i + 2]) << i / 3;
    EXPECT_EQ(Ours(f[i], 12, f[i + 2], false), f[i + 1]) << i / 3;
  }
}

TEST(RC5Core, AgreesWithCryptopp) {
  // 255 and 256 lie on both sides of what one byte can hold, so a count cut down to a byte would
  // show up here.
  for (int rounds : {1, 12, 16, 17, 100, 255, 256}) {  // Crypto++ refuses 0 rounds
    SCOPED_TRACE(rounds);
    ExpectSameBlockFunction(
        {0, 1, 7, 16, 33, 128, 255}, 8,
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(key, rounds, block, encrypt);
        },
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          TBytes out(8);
          if (encrypt)
            CryptoPP::RC5::Encryption(key.data(), key.size(), rounds)
                .ProcessBlock(block.data(), out.data());
          else
            CryptoPP::RC5::Decryption(key.data(), key.size(), rounds)
                .ProcessBlock(block.data(), out.data());
          return out;
        },
        3);
  }
}

}  // namespace

namespace {

// The setting is made through the concrete class, so the cast throws std::bad_cast if these
// options are used with another cipher.
TRoundTripOptions WithRounds(std::int32_t rounds) {
  return WithSetup(
      [rounds](TDECFormattedCipher& c) { dynamic_cast<TCipher_RC5&>(c).SetRounds(rounds); });
}

// The class zero-pads every key to 256 bytes. Crypto++ takes at most 255 bytes, but RC5 packs
// key bytes into words from the top, so 255 bytes and the same bytes with a zero appended
// give the same key words.
TEST(RC5Class, AgreesWithCryptoppOnZeroPaddedKeys) {
  for (int rounds : {1, 12, 16, 17, 256}) {
    SCOPED_TRACE(rounds);
    ExpectSameBlockFunction(
        {1, 16, 100, 255}, 8,
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          return ClassBlock(&TCipher_RC5::ClassDesc, key, block, encrypt, WithRounds(rounds));
        },
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(ZeroPadded(key, 255), rounds, block, encrypt);
        },
        2);
  }
}

TEST(RC5Class, RoundsRules) {
  const TCipherContext ctx = TCipher_RC5::Context();
  EXPECT_EQ(ctx.KeySize, 256);
  EXPECT_EQ(ctx.MinRounds, 0);
  EXPECT_EQ(ctx.MaxRounds, 256);
  TCipher_RC5 c;
  // A negative count reads back as 12 and one above the maximum as 256. Zero is kept by the
  // setter, and Init then replaces it with 12, so Rounds() can change between the two calls.
  const struct {
    std::int32_t set, afterSet, afterInit;
  } cases[] = {{-5, 12, 12}, {0, 0, 12}, {1, 1, 1}, {200, 200, 200}, {300, 256, 256}};
  for (const auto& r : cases) {
    c.SetRounds(r.set);
    EXPECT_EQ(c.Rounds(), r.afterSet) << r.set;
    c.Init(RandomTestBytes(16, 1), TBytes{});
    EXPECT_EQ(c.Rounds(), r.afterInit) << r.set;
  }
  // The schedule keeps the rounds it was made with until the next Init.
  const TBytes key = RandomTestBytes(16, 2), block = RandomTestBytes(8, 3);
  // ECB has no chaining, so encoding the same block twice gives the same result unless the
  // schedule or the round count in use has changed.
  auto a = InitCipher(&TCipher_RC5::ClassDesc, key, cmECBx, pmNone, WithRounds(16));
  TBytes before = block, after = block;
  a->Encode(before.data(), before.data(), 8);
  // If Encode took its count from the property, this change to 200 would make the second block
  // differ from the first.
  dynamic_cast<TCipher_RC5&>(*a).SetRounds(200);
  a->Encode(after.data(), after.data(), 8);
  EXPECT_EQ(before, after);
  EXPECT_TRUE(a->SetRoundsProperty(20));
  EXPECT_EQ(dynamic_cast<TCipher_RC5&>(*a).Rounds(), 20);
}

TEST(RC5Class, RoundTripInAllModes) {
  // Zero covers the path on which Init puts in the default count.
  for (std::int32_t rounds : {0, 16, 255})
    ExpectRoundTripsInAllModes(&TCipher_RC5::ClassDesc, WithRounds(rounds));
}

}  // namespace
