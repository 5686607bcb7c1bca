/*
 * Checks the GOST block cipher against published vectors, Crypto++ and Botan, then checks the two
 * classes built on it. Ours and CryptoppGost share one signature, so both fit the block comparison
 * directly. The core tests use full 32-byte keys, and the class tests add shorter ones.
 */
#include <botan/block_cipher.h>
#include <botan/gost_28147.h>
#include <cryptopp/gost.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/Gost.h"
#include "dec/cipher/algorithms/GostCore.h"
#include "support/BlockOracle.h"
#include "support/CipherOracles.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
using namespace dec_algo;

namespace {

// The key is passed on as a bare pointer, so it must hold the full 32 bytes; short keys have to be
// padded before the call.
TBytes Ours(const TBytes& key, const TBytes& block, bool encrypt) {
  GostKeySchedule s;
  GostMakeSchedule(key.data(), s);
  TBytes out(8);
  (encrypt ? GostEncryptBlock : GostDecryptBlock)(s, block.data(), out.data());
  return out;
}

TEST(GostCore, PublishedVectors) {
  const auto f = ReadHexFields(kCryptoppTestData + "gostval.dat");  // key, plain, cipher
  ASSERT_EQ(f.size() % 3, 0u);
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    EXPECT_EQ(Ours(f[i], f[i + 1], true), f[i + 2]) << i / 3;
    EXPECT_EQ(Ours(f[i], f[i + 2], false), f[i + 1]) << i / 3;
  }
}

TBytes CryptoppGost(const TBytes& key, const TBytes& block, bool encrypt) {
  return CryptoppBlockCipher<CryptoPP::GOST>(key, block, encrypt);
}

TEST(GostCore, AgreesWithCryptoppAndBotan) {
  ExpectSameBlockFunction({32}, 8, Ours, CryptoppGost, 64);
  ExpectSameBlockFunction(
      {32}, 8, Ours,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        // GOST 28147-89 leaves the S-boxes open, so Botan needs a named parameter set. Another set
        // would give different ciphertext and break the agreement.
        Botan::GOST_28147_89 gost("R3411_94_TestParam");
        gost.set_key(key.data(), key.size());
        TBytes out(8);
        if (encrypt)
          gost.encrypt(block.data(), out.data());
        else
          gost.decrypt(block.data(), out.data());
        return out;
      },
      64);
}

}  // namespace

namespace {

TEST(GostClasses, AgreeWithCryptoppOnZeroPaddedKeys) {
  for (TDECCipherClass cls : {&TCipher_Gost::ClassDesc, &TCipher_Magma::ClassDesc}) {
    const TCipherContext ctx = cls->Context();
    EXPECT_EQ(ctx.KeySize, 32);
    EXPECT_EQ(ctx.BlockSize, 8);
    EXPECT_EQ(ctx.AdditionalBufferSize, 32);
    ExpectSameBlockFunction(
        KeyLengthsUpTo(32), 8,
        [cls](const TBytes& key, const TBytes& block, bool encrypt) {
          return ClassBlock(cls, key, block, encrypt);
        },
        [](const TBytes& key, const TBytes& block, bool encrypt) {
          // Only the reference key is padded here; the class gets the short key and must extend it
          // with zeros itself.
          return CryptoppGost(ZeroPadded(key, 32), block, encrypt);
        },
        2);
    ExpectRoundTripsInAllModes(cls);
  }
  EXPECT_EQ(TCipher_Magma::ClassDesc.Parent, &TCipher_Gost::ClassDesc);
}

}  // namespace
