/*
 * Tests SAFER in its K and strengthened SK forms, first the core and then the class that selects
 * among six versions. The core is compared with published vectors and Crypto++, and the 40-bit
 * keys with values worked out beforehand. The class tests then work out which key bytes and round
 * count a version uses and compare the result with Crypto++ or, for 40-bit keys, with the core.
 */
#include <cryptopp/safer.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/SAFER.h"
#include "dec/cipher/algorithms/SAFERCore.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// 8- or 16-byte keys as the halves of the key schedule.
TBytes Ours(const TBytes& key, int rounds, bool strengthened, const TBytes& block, bool encrypt) {
  SAFERKeySchedule s;
  // An 8-byte key serves as both halves, so both pointers are the same; a 16-byte key passes its
  // second half at offset 8.
  SAFERMakeSchedule(key.data(), key.data() + (key.size() == 16 ? 8 : 0), rounds, strengthened, s);
  TBytes out(8);
  (encrypt ? SAFEREncryptBlock : SAFERDecryptBlock)(s, block.data(), out.data());
  return out;
}

// Crypto++ has separate types for the two directions, each making its own schedule from the key,
// so the choice has to be made before construction.
template <typename Cipher>
TBytes Cryptopp(const TBytes& key, int rounds, const TBytes& block, bool encrypt) {
  TBytes out(8);
  if (encrypt)
    typename Cipher::Encryption(key.data(), key.size(), rounds)
        .ProcessBlock(block.data(), out.data());
  else
    typename Cipher::Decryption(key.data(), key.size(), rounds)
        .ProcessBlock(block.data(), out.data());
  return out;
}

TEST(SAFERCore, PublishedVectors) {
  // Massey's vectors in four groups of four: K-64 (6 rounds), K-128 (12), SK-64 (6),
  // SK-128 (10).
  const auto f = ReadHexFields(kCryptoppTestData + "saferval.dat");
  // 16 vectors of three fields each. The fixed count keeps the indexing below in range and ties
  // each vector to its group.
  ASSERT_EQ(f.size(), 48u);
  const struct {
    int rounds;
    bool strengthened;
  } groups[4] = {{6, false}, {12, false}, {6, true}, {10, true}};
  for (std::size_t i = 0; i < 16; ++i) {
    // The position in the file gives the variant: vector 9 uses fields 27 to 29 and falls in group
    // 2, SK-64 with 6 rounds.
    const auto& g = groups[i / 4];
    const TBytes &key = f[3 * i], &plain = f[3 * i + 1], &cipher = f[3 * i + 2];
    EXPECT_EQ(Ours(key, g.rounds, g.strengthened, plain, true), cipher) << i;
    EXPECT_EQ(Ours(key, g.rounds, g.strengthened, cipher, false), plain) << i;
  }
}

TEST(SAFERCore, AgreesWithCryptopp) {
  for (int rounds = 1; rounds <= kSAFERMaxRounds; ++rounds)
    for (bool strengthened : {false, true}) {
      SCOPED_TRACE(testing::Message() << rounds << " rounds, strengthened " << strengthened);
      ExpectSameBlockFunction(
          {8, 16}, 8,
          [=](const TBytes& key, const TBytes& block, bool encrypt) {
            return Ours(key, rounds, strengthened, block, encrypt);
          },
          [=](const TBytes& key, const TBytes& block, bool encrypt) {
            return strengthened ? Cryptopp<CryptoPP::SAFER_SK>(key, rounds, block, encrypt)
                                : Cryptopp<CryptoPP::SAFER_K>(key, rounds, block, encrypt);
          },
          4);
    }
}

// SK-40 has no independent implementation. Its nine-byte key register (Massey: the five key
// bytes, then k1^k3^129, k1^k4^k5^66, k2^k3^k5^36 and k2^k4^24) is SK-64's register of its
// first eight bytes when the key bytes XOR to 0xFF, so Crypto++'s SAFER SK-64 on those eight
// bytes gave these values; unstrengthened, only the first eight bytes count, so SAFER K-64
// on them gave the K-40 values.
TEST(SAFERCore, FortyBitKeysGiveTheWorkedValues) {
  const TBytes plain = FromHex("0001020304050607");
  // For 01020304FB the key bytes XOR to FF. The register continues with 83, BC, DE and 1E, and 1E
  // is also the XOR of the eight bytes before it, which is the ninth byte SK-64 would compute. A
  // new key in this table has to meet the same XOR condition for SK-64 to serve as its reference.
  const struct {
    const char* key;
    int rounds;
    bool strengthened;
    const char* cipher;
  } cases[] = {
      {"01020304FB", 5, true, "C71E90B47A9D3634"},  {"01020304FB", 13, true, "0F5C00EED019FA59"},
      {"01020304FB", 5, false, "021FB6A28DEFBA81"}, {"01020304FB", 13, false, "211DE6212550C666"},
      {"A55AC33CFF", 5, true, "EDC6E2492F2438FA"},  {"A55AC33CFF", 5, false, "55697A217D91AD6F"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.key << " " << c.rounds << " rounds, strengthened " << c.strengthened);
    SAFERKeySchedule s;
    SAFERMakeSchedule40(FromHex(c.key).data(), c.rounds, c.strengthened, s);
    TBytes out(8), back(8);
    SAFEREncryptBlock(s, plain.data(), out.data());
    // Decryption uses the schedule that encryption used, so the round trip also shows that
    // encrypting leaves it fit for use.
    SAFERDecryptBlock(s, out.data(), back.data());
    EXPECT_EQ(ToUpperHex(out), c.cipher);
    EXPECT_EQ(back, plain);
  }
}

}  // namespace

namespace {

TRoundTripOptions WithVersion(TSAFERVersion version, std::int32_t rounds) {
  return WithSetup([=](TDECFormattedCipher& c) {
    auto& safer = dynamic_cast<TCipher_SAFER&>(c);
    safer.SetVersion(version);
    safer.SetRounds(rounds);
  });
}

// Each version against Crypto++ on the key bytes it uses (the zero-padded key's first 16 or
// 8 bytes); the 40-bit versions against the core's SK-40 register.
TEST(SAFERClass, VersionsAgreeWithTheirAlgorithms) {
  const struct {
    TSAFERVersion version;
    std::size_t keyBytes;
    bool strengthened;
  } cases[] = {{svSK128, 16, true}, {svSK64, 8, true}, {svSK40, 5, true},
               {svK128, 16, false}, {svK64, 8, false}, {svK40, 5, false}};
  // 4 and 13 are the limits the class accepts and 7 is an odd count between them, so no round
  // count here is replaced by a version's default.
  for (const auto& c : cases)
    for (std::int32_t rounds : {4, 7, 13}) {
      SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " rounds " << rounds);
      ExpectSameBlockFunction(
          KeyLengthsUpTo(16), 8,
          [&](const TBytes& key, const TBytes& block, bool encrypt) {
            return ClassBlock(&TCipher_SAFER::ClassDesc, key, block, encrypt,
                              WithVersion(c.version, rounds));
          },
          [&](const TBytes& key, const TBytes& block, bool encrypt) {
            // The inner call pads the key to the 16 bytes the class works on, and the outer one
            // keeps the part this version uses. A 3-byte key under svSK64 becomes its three bytes
            // and five zeros.
            const TBytes used = ZeroPadded(ZeroPadded(key, 16), c.keyBytes);
            // In this branch both sides run the same core, so it checks the class's choice of key
            // bytes, rounds and variant, not the algorithm itself.
            if (c.keyBytes == 5) {
              SAFERKeySchedule s;
              SAFERMakeSchedule40(used.data(), rounds, c.strengthened, s);
              TBytes out(8);
              (encrypt ? SAFEREncryptBlock : SAFERDecryptBlock)(s, block.data(), out.data());
              return out;
            }
            return c.strengthened ? Cryptopp<CryptoPP::SAFER_SK>(used, rounds, block, encrypt)
                                  : Cryptopp<CryptoPP::SAFER_K>(used, rounds, block, encrypt);
          },
          1);
    }
}

TEST(SAFERClass, RoundsAndVersionRules) {
  const TCipherContext ctx = TCipher_SAFER::Context();
  EXPECT_EQ(ctx.KeySize, 16);
  EXPECT_EQ(ctx.MinRounds, 4);
  EXPECT_EQ(ctx.MaxRounds, 13);
  EXPECT_EQ(ctx.AdditionalBufferSize, 768);
  // A count outside 4 to 13 is replaced by the version's default rather than moved to the nearest
  // limit: 14 under svK128 gives 10, not 13, and 3 under svSK64 gives 6, not 4. The limits
  // themselves are kept.
  const struct {
    TSAFERVersion version;
    std::int32_t set, used;
  } cases[] = {{svK64, 0, 6},   {svSK64, 3, 6}, {svSK128, 0, 10}, {svK128, 14, 10},
               {svSK40, -1, 5}, {svK40, 0, 5},  {svK64, 4, 4},    {svSK128, 13, 13}};
  for (const auto& c : cases) {
    TCipher_SAFER safer;
    safer.SetVersion(c.version);
    safer.SetRounds(c.set);
    safer.Init(RandomTestBytes(16, 1), TBytes{});
    EXPECT_EQ(safer.Rounds(), c.used) << int(c.version) << " " << c.set;
  }
  TCipher_SAFER safer;
  EXPECT_EQ(safer.Version(), svSK128);
  EXPECT_TRUE(safer.SetVersionProperty(svK40));
  EXPECT_EQ(safer.Version(), svK40);
  // An unknown version number is reported through the return value, so a caller that ignores it
  // gets no other sign here.
  EXPECT_FALSE(safer.SetVersionProperty(6));
  EXPECT_TRUE(safer.SetRoundsProperty(9));
  EXPECT_EQ(safer.Rounds(), 9);
}

TEST(SAFERClass, RoundTripInAllModes) {
  // A count of 0 makes each version run with its own default number of rounds.
  for (TSAFERVersion v : {svSK128, svSK64, svSK40, svK128, svK64, svK40})
    ExpectRoundTripsInAllModes(&TCipher_SAFER::ClassDesc, WithVersion(v, 0));
}

}  // namespace
