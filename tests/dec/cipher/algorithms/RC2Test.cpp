/*
 * Checks the RC2 core and the cipher class built on it, one 8-byte block at a time. The core has
 * to match a file of published vectors and OpenSSL at several effective key sizes, in both
 * directions. The class has to match OpenSSL at 1024 effective bits and then survive round trips
 * through the cipher modes.
 */
#include <gtest/gtest.h>
#include <openssl/rc2.h>

#include "dec/cipher/algorithms/RC2.h"
#include "dec/cipher/algorithms/RC2Core.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
using namespace dec_algo;

namespace {

TBytes Ours(const TBytes& key, int effectiveBits, const TBytes& block, bool encrypt) {
  RC2KeySchedule s;
  RC2MakeSchedule(key.data(), static_cast<int>(key.size()), effectiveBits, s);
  TBytes out(8);
  (encrypt ? RC2EncryptBlock : RC2DecryptBlock)(s, block.data(), out.data());
  return out;
}

TEST(RC2Core, PublishedVectors) {
  // RFC 2268 section 5: key length, effective bits, key, plaintext, ciphertext.
  TBytes all;
  // The fields are joined into one byte stream because a record gives its own key length, so its
  // bounds do not depend on how the file splits its fields.
  for (const TBytes& f : ReadHexFields(kCryptoppTestData + "rc2val.dat"))
    all.insert(all.end(), f.begin(), f.end());
  std::size_t at = 0, count = 0;
  // A record is two header bytes, the key, 8 plaintext and 8 ciphertext bytes. With a 16-byte key
  // the key is at offsets 2 to 17, the plaintext at 18 to 25, the ciphertext at 26 to 33, and the
  // next record starts at 34.
  while (at < all.size()) {
    const std::size_t keyLength = all[at], bits = all[at + 1];
    ASSERT_LE(at + 2 + keyLength + 16, all.size());
    const TBytes key(all.begin() + at + 2, all.begin() + at + 2 + keyLength);
    const TBytes plain(all.begin() + at + 2 + keyLength, all.begin() + at + 10 + keyLength);
    const TBytes cipher(all.begin() + at + 10 + keyLength, all.begin() + at + 18 + keyLength);
    EXPECT_EQ(Ours(key, static_cast<int>(bits), plain, true), cipher) << "vector " << count;
    EXPECT_EQ(Ours(key, static_cast<int>(bits), cipher, false), plain) << "vector " << count;
    at += 18 + keyLength;
    ++count;
  }
  // With no data the loop would not run at all and the test would pass without checking anything.
  EXPECT_GT(count, 0u);
}

TEST(RC2Core, AgreesWithOpenSSL) {
  // 63 is not a multiple of 8, so the schedule has to mask part of a byte; 1024 covers the longest
  // key of 128 bytes in full.
  for (int bits : {1024, 128, 63}) {
    SCOPED_TRACE(bits);
    ExpectSameBlockFunction(
        {1, 5, 8, 16, 17, 64, 127, 128}, 8,
        [bits](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(key, bits, block, encrypt);
        },
        [bits](const TBytes& key, const TBytes& block, bool encrypt) {
          RC2_KEY k;
          RC2_set_key(&k, static_cast<int>(key.size()), key.data(), bits);
          TBytes out(8);
          RC2_ecb_encrypt(block.data(), out.data(), &k, encrypt ? RC2_ENCRYPT : RC2_DECRYPT);
          return out;
        });
  }
}

}  // namespace

namespace {

// The class uses the key as given, with 1024 effective bits.
TEST(RC2Class, AgreesWithOpenSSL) {
  const TCipherContext ctx = TCipher_RC2::Context();
  EXPECT_EQ(ctx.KeySize, 128);
  EXPECT_EQ(ctx.AdditionalBufferSize, 128);
  ExpectSameBlockFunction(
      {1, 2, 7, 8, 15, 16, 31, 64, 100, 127, 128}, 8,
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        return ClassBlock(&TCipher_RC2::ClassDesc, key, block, encrypt);
      },
      [](const TBytes& key, const TBytes& block, bool encrypt) {
        RC2_KEY k;
        RC2_set_key(&k, static_cast<int>(key.size()), key.data(), 1024);
        TBytes out(8);
        RC2_ecb_encrypt(block.data(), out.data(), &k, encrypt ? RC2_ENCRYPT : RC2_DECRYPT);
        return out;
      },
      2);
  ExpectRoundTripsInAllModes(&TCipher_RC2::ClassDesc);
  ExpectRoundTripsInAllModes(&TCipher_RC2::ClassDesc, WithKeyLength(5));
}

}  // namespace
