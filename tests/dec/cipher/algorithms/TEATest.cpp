/*
 * Checks the TEA family of block ciphers, first as core functions and then as cipher classes.
 * Published XTEA is compared with Crypto++ and its vectors after a byte swap within each word,
 * while the two other variants are compared with equations written out here. The class tests tie
 * each class to its variant, zero-pad short keys, and set the round count on the cipher object,
 * where it is held between 16 and 256.
 */
#include <cryptopp/tea.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/TEA.h"
#include "dec/cipher/algorithms/TEACore.h"
#include "platform/ByteOrder.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// The cycle count goes to the block function and not to the schedule, so the key setup is the same
// for any count. Encryption and decryption must be given the same count to undo each other.
TBytes Ours(TEAVariant variant, const TBytes& key, int cycles, const TBytes& block, bool encrypt) {
  TEAKeySchedule s;
  TEAMakeSchedule(key.data(), s);
  TBytes out(8);
  (encrypt ? TEAEncryptBlock : TEADecryptBlock)(variant, s, cycles, block.data(), out.data());
  return out;
}

// The library reads words least significant byte first; the published vectors and Crypto++
// read them most significant byte first.
TBytes SwapWords(TBytes b) {
  // Loading a word in one byte order and storing it in the other reverses its four bytes: 00 01 02
  // 03 becomes 03 02 01 00. Applying it twice restores the input, so it serves both for input and
  // for results. Bytes after the last full word stay as they are.
  for (std::size_t i = 0; i + 4 <= b.size(); i += 4)
    StoreLE32(b.data() + i, LoadBE32(b.data() + i));
  return b;
}

TEST(TEACore, XTEAPublishedVectors) {
  int count = 0;
  for (const auto& r : ReadTestVectors(kCryptoppTestVectors + "tea.txt")) {
    if (r.Text("Name") != "XTEA/ECB") continue;
    // Each record names its own round count, which is passed on as the number of cycles.
    const int cycles = std::stoi(r.Text("Rounds"));
    const TBytes key = SwapWords(r.Bytes("Key")), plain = SwapWords(r.Bytes("Plaintext")),
                 cipher = SwapWords(r.Bytes("Ciphertext"));
    EXPECT_EQ(Ours(TEAVariant::XTEA, key, cycles, plain, true), cipher) << cycles;
    EXPECT_EQ(Ours(TEAVariant::XTEA, key, cycles, cipher, false), plain) << cycles;
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(TEACore, XTEAAgreesWithCryptopp) {
  for (int cycles : {16, 32, 33, 256}) {
    SCOPED_TRACE(cycles);
    ExpectSameBlockFunction(
        {16}, 8,
        [cycles](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(TEAVariant::XTEA, key, cycles, block, encrypt);
        },
        [cycles](const TBytes& key, const TBytes& block, bool encrypt) {
          // Key and block are swapped into Crypto++'s word order, and the result is swapped back
          // before the comparison.
          const TBytes k = SwapWords(key), in = SwapWords(block);
          TBytes out(8);
          if (encrypt)
            CryptoPP::XTEA::Encryption(k.data(), k.size(), cycles)
                .ProcessBlock(in.data(), out.data());
          else
            CryptoPP::XTEA::Decryption(k.data(), k.size(), cycles)
                .ProcessBlock(in.data(), out.data());
          return SwapWords(out);
        },
        16);
  }
}

// The library's own two variants, written out from their defining equations.
std::pair<std::uint32_t, std::uint32_t> ReferenceEncrypt(TEAVariant variant,
                                                         const std::uint32_t k[4], int cycles,
                                                         std::uint32_t v0, std::uint32_t v1) {
  const std::uint32_t delta = 0x9E3779B9;
  std::uint32_t sum = 0;
  // One cycle updates both halves, and the second update already uses the new v0. Arithmetic is on
  // 32-bit unsigned values and wraps.
  for (int i = 0; i < cycles; ++i) {
    if (variant == TEAVariant::TEA) {
      // For TEA the sum grows before the first half is updated, so both halves of a cycle use the
      // same value.
      sum += delta;
      v0 += (((v1 ^ ((v1 << 4) + k[0])) + sum) ^ ((v1 >> 5) + k[1]));
      v1 += (((v0 ^ ((v0 << 4) + k[2])) + sum) ^ ((v0 >> 5) + k[3]));
    } else {
      // Here the sum grows between the two halves. In the first cycle v0 uses sum 0 and k[0]; sum
      // then becomes 0x9E3779B9, whose bits 11 and 12 are both set, so v1 uses k[3]. Published
      // XTEA differs in how it combines the terms: it adds v1 to the shifted mix and xors that
      // with sum plus key word.
      v0 += (((v1 << 4) ^ (v1 >> 5)) + (v1 ^ sum) + k[sum & 3]);
      sum += delta;
      v1 += (((v0 << 4) ^ (v0 >> 5)) + (v0 ^ sum) + k[(sum >> 11) & 3]);
    }
  }
  return {v0, v1};
}

TEST(TEACore, LibraryVariantsFollowTheirEquations) {
  for (TEAVariant variant : {TEAVariant::TEA, TEAVariant::XTEA_DEC52})
    for (int cycles : {16, 17, 32, 256})
      for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const TBytes key = RandomTestBytes(16, seed), block = RandomTestBytes(8, seed + 99);
        std::uint32_t k[4];
        // Key and block words are read least significant byte first, as the core does, so no swap
        // is needed in this test.
        for (int i = 0; i < 4; ++i) k[i] = LoadLE32(key.data() + 4 * i);
        const auto [v0, v1] = ReferenceEncrypt(variant, k, cycles, LoadLE32(block.data()),
                                               LoadLE32(block.data() + 4));
        TBytes expected(8);
        StoreLE32(expected.data(), v0);
        StoreLE32(expected.data() + 4, v1);
        const TBytes encrypted = Ours(variant, key, cycles, block, true);
        ASSERT_EQ(encrypted, expected) << static_cast<int>(variant) << " " << cycles;
        // The reference has no decryption, so decryption is checked by whether it restores the
        // block.
        ASSERT_EQ(Ours(variant, key, cycles, encrypted, false), block);
      }
}

}  // namespace

namespace {

const TDECCipherClass kTEAClasses[] = {&TCipher_TEA::ClassDesc, &TCipher_XTEA::ClassDesc,
                                       &TCipher_TEAN::ClassDesc, &TCipher_XTEA_DEC52::ClassDesc};

// Builds options that set the round count on the cipher object. The cast to a reference throws
// std::bad_cast for a cipher not derived from TCipher_TEA; the classes tested here all descend
// from it.
TRoundTripOptions WithRounds(std::int32_t rounds) {
  return WithSetup(
      [rounds](TDECFormattedCipher& c) { dynamic_cast<TCipher_TEA&>(c).SetRounds(rounds); });
}

TEST(TEAClasses, FollowTheirVariants) {
  // TCipher_TEAN shares the XTEA variant with its parent, while TCipher_XTEA_DEC52 has its own
  // equations and descends directly from TCipher_TEA.
  const struct {
    TDECCipherClass cls;
    TEAVariant variant;
    const TDECClassDesc* parent;
  } cases[] = {{&TCipher_TEA::ClassDesc, TEAVariant::TEA, &TDECFormattedCipher::ClassDesc},
               {&TCipher_XTEA::ClassDesc, TEAVariant::XTEA, &TCipher_TEA::ClassDesc},
               {&TCipher_TEAN::ClassDesc, TEAVariant::XTEA, &TCipher_XTEA::ClassDesc},
               {&TCipher_XTEA_DEC52::ClassDesc, TEAVariant::XTEA_DEC52, &TCipher_TEA::ClassDesc}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.cls->Parent, c.parent);
    const TCipherContext ctx = c.cls->Context();
    EXPECT_EQ(ctx.MinRounds, 16);
    EXPECT_EQ(ctx.MaxRounds, 256);
    for (std::int32_t rounds : {16, 32, 100}) {
      ExpectSameBlockFunction(
          KeyLengthsUpTo(16), 8,
          [&](const TBytes& key, const TBytes& block, bool encrypt) {
            return ClassBlock(c.cls, key, block, encrypt, WithRounds(rounds));
          },
          [&](const TBytes& key, const TBytes& block, bool encrypt) {
            return Ours(c.variant, ZeroPadded(key, 16), rounds, block, encrypt);
          },
          1);
    }
  }
}

TEST(TEAClasses, XTEAWith32RoundsIsPublishedXTEA) {
  ExpectSameBlockFunction(
      {16}, 8,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        return ClassBlock(&TCipher_TEAN::ClassDesc, key, block, encrypt, WithRounds(32));
      },
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        const TBytes k = SwapWords(key), in = SwapWords(block);
        TBytes out(8);
        if (encrypt)
          CryptoPP::XTEA::Encryption(k.data(), 16, 32).ProcessBlock(in.data(), out.data());
        else
          CryptoPP::XTEA::Decryption(k.data(), 16, 32).ProcessBlock(in.data(), out.data());
        return SwapWords(out);
      },
      32);
}

TEST(TEAClasses, RoundsRules) {
  TCipher_TEA tea;
  // Before Init the count reads 0. Init without a chosen count then settles on the minimum, 16.
  EXPECT_EQ(tea.Rounds(), 0);
  tea.Init(RandomTestBytes(16, 1), TBytes{});
  EXPECT_EQ(tea.Rounds(), 16);
  // Values outside 16 to 256 move to the nearer limit: 5 becomes 16 and 300 becomes 256, while 40
  // is kept.
  for (const auto& [set, expected] : {std::pair{5, 16}, std::pair{40, 40}, std::pair{300, 256}}) {
    tea.SetRounds(set);
    EXPECT_EQ(tea.Rounds(), expected);
  }
  EXPECT_TRUE(tea.SetRoundsProperty(64));
  EXPECT_EQ(tea.Rounds(), 64);
  // Changing Rounds finishes a running message first.
  auto c = InitCipher(&TCipher_XTEA::ClassDesc, RandomTestBytes(16, 2), cmCBCx, pmNone);
  TBytes data = RandomTestBytes(16, 3);
  // Encoding without a closing call leaves the message open, so the state is csEncode until
  // SetRounds moves it to csDone.
  c->Encode(data.data(), data.data(), 16);
  EXPECT_EQ(c->State(), csEncode);
  dynamic_cast<TCipher_TEA&>(*c).SetRounds(32);
  EXPECT_EQ(c->State(), csDone);
}

TEST(TEAClasses, RoundTripInAllModes) {
  // A setting of 0 lies below the minimum, yet encoding and decoding must still settle on the same
  // count.
  for (TDECCipherClass cls : kTEAClasses)
    for (std::int32_t rounds : {0, 16, 256}) ExpectRoundTripsInAllModes(cls, WithRounds(rounds));
}

}  // namespace
