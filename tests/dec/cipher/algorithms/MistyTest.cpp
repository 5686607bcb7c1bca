/*
 * Checks the MISTY1 core against the RFC vectors and Botan, then checks the class built on it.
 * Ours expands the key and processes one block, and it serves as the tested side for the core and
 * as the reference for the class.
 */
#include <botan/misty1.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/Misty.h"
#include "dec/cipher/algorithms/MistyCore.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// The schedule is built from a bare pointer, so the key must hold all 16 bytes. One schedule
// serves both directions; only the block function differs.
TBytes Ours(const TBytes& key, const TBytes& block, bool encrypt) {
  MistyKeySchedule s;
  MistyMakeSchedule(key.data(), s);
  TBytes out(8);
  (encrypt ? MistyEncryptBlock : MistyDecryptBlock)(s, block.data(), out.data());
  return out;
}

TEST(MistyCore, PublishedVectors) {
  // RFC 2994, section 5.
  const TBytes key = FromHex("00112233445566778899aabbccddeeff");
  EXPECT_EQ(Ours(key, FromHex("0123456789abcdef"), true), FromHex("8b1da5f56ab3d07c"));
  EXPECT_EQ(Ours(key, FromHex("fedcba9876543210"), true), FromHex("04b68240b13be95d"));
}

TEST(MistyCore, AgreesWithBotan) {
  ExpectSameBlockFunction(
      {16}, 8, Ours,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        Botan::MISTY1 misty;
        misty.set_key(key.data(), key.size());
        TBytes out(8);
        if (encrypt)
          misty.encrypt(block.data(), out.data());
        else
          misty.decrypt(block.data(), out.data());
        return out;
      },
      128);
}

}  // namespace

namespace {

TEST(MistyClass, AgreesWithBotanOnZeroPaddedKeys) {
  const TCipherContext ctx = TCipher_Misty::Context();
  EXPECT_EQ(ctx.KeySize, 16);
  EXPECT_EQ(ctx.AdditionalBufferSize, 128);
  ExpectSameBlockFunction(
      KeyLengthsUpTo(16), 8,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        return ClassBlock(&TCipher_Misty::ClassDesc, key, block, encrypt);
      },
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        // The reference is the core on the padded key. The core is compared with Botan in the test
        // above, so this step isolates the class's own padding and block handling.
        return Ours(ZeroPadded(key, 16), block, encrypt);
      },
      2);
  ExpectRoundTripsInAllModes(&TCipher_Misty::ClassDesc);
}

}  // namespace
