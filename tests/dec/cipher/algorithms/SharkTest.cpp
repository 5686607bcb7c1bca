/*
 * Compares a SHARK block cipher with Crypto++ and its published vectors. Both sides encrypt single
 * 8-byte blocks and should agree, except for keys whose last raw round key holds a zero byte;
 * those keys are detected and expected to give a different ciphertext. The class test then checks
 * that two cipher classes match the core functions, given a zero-padded key and the class's own
 * starting key byte.
 */
#include <cryptopp/modes.h>
#include <cryptopp/shark.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/Shark.h"
#include "dec/cipher/algorithms/SharkCore.h"
#include "support/BlockOracle.h"
#include "support/CipherOracles.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

TBytes Ours(const TBytes& key, int firstKeyByte, const TBytes& block, bool encrypt) {
  SharkKeySchedule s;
  SharkMakeSchedule(key.data(), firstKeyByte, s);
  TBytes out(8);
  (encrypt ? SharkEncryptBlock : SharkDecryptBlock)(s, block.data(), out.data());
  return out;
}

TBytes Cryptopp(const TBytes& key, const TBytes& block, bool encrypt) {
  return CryptoppBlockCipher<CryptoPP::SHARK>(key, block, encrypt);
}

// The last round key before its inverse diffusion, as Crypto++ derives it. A zero byte there
// meets the schedule's multiplication rule for zero, where the library departs from Crypto++.
bool LastRawKeyHasZeroByte(const TBytes& key) {
  // Crypto++ derives its round keys by encrypting the repeated key in CFB mode with a zero IV,
  // under a SHARK object set up for this purpose. The same steps are repeated here to see the raw
  // key bytes, which the finished schedule does not show.
  CryptoPP::SHARK::Encryption e;
  e.InitForKeySetup();
  std::uint8_t material[56], iv[8] = {};
  for (int i = 0; i < 56; ++i) material[i] = key[i % 16];
  CryptoPP::CFB_Mode_ExternalCipher::Encryption cfb(e, iv);
  cfb.ProcessString(material, sizeof material);
  // The 56 bytes make seven round keys of 8 bytes, so the last one is bytes 48 to 55.
  for (int i = 48; i < 56; ++i)
    if (material[i] == 0) return true;
  return false;
}

TEST(SharkCore, PublishedVectors) {
  const auto f = ReadHexFields(kCryptoppTestData + "sharkval.dat");  // key, plain, cipher
  ASSERT_EQ(f.size() % 3, 0u);
  // An empty file would also pass the division check and leave the loop with nothing to test.
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    ASSERT_FALSE(LastRawKeyHasZeroByte(f[i]));
    EXPECT_EQ(Ours(f[i], 0, f[i + 1], true), f[i + 2]) << i / 3;
    EXPECT_EQ(Ours(f[i], 0, f[i + 2], false), f[i + 1]) << i / 3;
  }
}

TEST(SharkCore, AgreesWithCryptopp) {
  int departures = 0;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    const TBytes key = RandomTestBytes(16, seed), block = RandomTestBytes(8, seed + 7777);
    // The variant takes its material from key byte 1 on: the same as SHARK with the key
    // rotated left by one byte.
    TBytes rotated(key.begin() + 1, key.end());
    rotated.push_back(key[0]);
    for (const auto& [firstKeyByte, oracleKey] : {std::pair{0, key}, std::pair{1, rotated}}) {
      const TBytes encrypted = Ours(key, firstKeyByte, block, true);
      // Decryption must undo encryption for the zero-rule keys too, so this stands before the
      // branch that skips them.
      ASSERT_EQ(Ours(key, firstKeyByte, encrypted, false), block) << seed;
      if (LastRawKeyHasZeroByte(oracleKey)) {
        ++departures;
        EXPECT_NE(encrypted, Cryptopp(oracleKey, block, true)) << seed;
        continue;
      }
      ASSERT_EQ(encrypted, Cryptopp(oracleKey, block, true)) << seed << " " << firstKeyByte;
      ASSERT_EQ(Ours(key, firstKeyByte, block, false), Cryptopp(oracleKey, block, false)) << seed;
    }
  }
  EXPECT_GT(departures, 0);  // the keys above do meet the zero rule
}

TEST(SharkCore, ScheduleMultiplicationTreatsZeroLikeOne) {
  for (int b = 0; b < 256; ++b) {
    const auto x = static_cast<std::uint8_t>(b);
    // A zero factor counts as one: 0 times 5 gives 5, and 0 times 0 gives 1.
    EXPECT_EQ(SharkScheduleMultiply(0, x), x == 0 ? 1 : x);
    EXPECT_EQ(SharkScheduleMultiply(1, x), x == 0 ? 1 : x);
  }
  // 2 is x and 0x80 is x^7, so the product is 0x100, and 0x100 xor 0x1F5 is 0xF5.
  EXPECT_EQ(SharkScheduleMultiply(2, 0x80), 0xF5);  // x^8 reduced by 0x1F5
}

}  // namespace

namespace {

TEST(SharkClasses, KeyMaterialAndRoundTrips) {
  const struct {
    TDECCipherClass cls;
    int firstKeyByte;
  } cases[] = {{&TCipher_Shark::ClassDesc, 0}, {&TCipher_Shark_DEC52::ClassDesc, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.cls->Parent, &TCipher_SharkBase::ClassDesc);
    EXPECT_EQ(c.cls->Context().AdditionalBufferSize, 112);
    ExpectSameBlockFunction(
        KeyLengthsUpTo(16), 8,
        [&](const TBytes& key, const TBytes& block, bool encrypt) {
          return ClassBlock(c.cls, key, block, encrypt);
        },
        [&](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(ZeroPadded(key, 16), c.firstKeyByte, block, encrypt);
        },
        2);
    ExpectRoundTripsInAllModes(c.cls);
  }
  // With the same key and block the two classes must differ, which shows that the starting key
  // byte takes effect.
  const TBytes key = RandomTestBytes(16, 1), block = RandomTestBytes(8, 2);
  EXPECT_NE(ClassBlock(&TCipher_Shark::ClassDesc, key, block, true),
            ClassBlock(&TCipher_Shark_DEC52::ClassDesc, key, block, true));
}

}  // namespace
