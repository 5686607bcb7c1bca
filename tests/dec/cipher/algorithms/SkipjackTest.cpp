/*
 * Checks a Skipjack block cipher against the published example, the SP 800-17 vectors and
 * Crypto++. The core works in the publication's byte order, so data exchanged with Crypto++ or its
 * files is reversed on the way in and the result is reversed back. The cipher class is then held
 * to the core's output for keys padded with zeros to 10 bytes.
 */
#include <cryptopp/skipjack.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "dec/cipher/algorithms/Skipjack.h"
#include "dec/cipher/algorithms/SkipjackCore.h"
#include "support/BlockOracle.h"
#include "support/CipherOracles.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

TBytes Ours(const TBytes& key, const TBytes& block, bool encrypt) {
  auto s = std::make_unique<SkipjackKeySchedule>();
  SkipjackMakeSchedule(key.data(), *s);
  TBytes out(8);
  (encrypt ? SkipjackEncryptBlock : SkipjackDecryptBlock)(*s, block.data(), out.data());
  return out;
}

// Crypto++ and its data files write key and blocks with all bytes reversed against the
// Skipjack publication, whose byte order the library follows.
TBytes Reversed(TBytes b) {
  std::reverse(b.begin(), b.end());
  return b;
}

TEST(SkipjackCore, PublishedVectors) {
  // The worked example of the Skipjack publication, in its own byte order.
  EXPECT_EQ(Ours(FromHex("00998877665544332211"), FromHex("33221100ddccbbaa"), true),
            FromHex("2587cae27a12d300"));
  const auto f = ReadHexFields(kCryptoppTestData + "skipjack.dat");  // the same example
  ASSERT_EQ(f.size(), 3u);
  // Key, plaintext and result each need the reversal. The plaintext 33221100ddccbbaa above, for
  // example, is aabbccdd00112233 in the reversed order.
  EXPECT_EQ(Reversed(Ours(Reversed(f[0]), Reversed(f[1]), true)), f[2]);
  const auto records = ReadTestVectors(kCryptoppTestVectors + "skipjack.txt");  // SP 800-17
  int count = 0;
  for (const auto& r : records) {
    // Records under other names are skipped, so the count after the loop guards against a file in
    // which too few match.
    if (r.Text("Name") != "SKIPJACK/ECB") continue;
    ++count;
    const TBytes key = Reversed(r.Bytes("Key")), plain = Reversed(r.Bytes("Plaintext")),
                 cipher = Reversed(r.Bytes("Ciphertext"));
    EXPECT_EQ(Ours(key, plain, true), cipher) << r.Text("Comment");
    EXPECT_EQ(Ours(key, cipher, false), plain) << r.Text("Comment");
  }
  EXPECT_EQ(count, 80);  // the 80 rounds of SP 800-17 table 6
}

TEST(SkipjackCore, AgreesWithCryptopp) {
  ExpectSameBlockFunction(
      {10}, 8, Ours,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        // The inner reversals turn key and block into Crypto++'s order, and the outer one brings
        // its answer back for comparison with Ours.
        return Reversed(
            CryptoppBlockCipher<CryptoPP::SKIPJACK>(Reversed(key), Reversed(block), encrypt));
      },
      64);
}

}  // namespace

namespace {

TEST(SkipjackClass, UsesTheZeroPaddedKey) {
  EXPECT_EQ(TCipher_Skipjack::Context().KeySize, 10);
  EXPECT_EQ(TCipher_Skipjack::Context().AdditionalBufferSize, 2560);
  ExpectSameBlockFunction(
      KeyLengthsUpTo(10), 8,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        return ClassBlock(&TCipher_Skipjack::ClassDesc, key, block, encrypt);
      },
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        // The core takes a full 10-byte key, so shorter keys are padded here, and the class must
        // reach the same result by itself.
        return Ours(ZeroPadded(key, 10), block, encrypt);
      },
      2);
  ExpectRoundTripsInAllModes(&TCipher_Skipjack::ClassDesc);
}

}  // namespace
