/*
 * Checks DES on two levels, with OpenSSL as the main reference. The core tests expand keys through
 * Schedule and compare single and triple passes with published vectors and OpenSSLEde. The class
 * tests then cover contexts, zero-padded short keys, wide blocks and round trips in all modes.
 * OpenSSLEde serves both levels, since a suitable choice of its three keys yields single, two-key
 * or three-key DES; the wide blocks need their own reference, built from single DES passes.
 */
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>
#include <functional>

#include "dec/cipher/CipherTestUtil.h"
#include "dec/cipher/algorithms/DES.h"
#include "dec/cipher/algorithms/DESCore.h"
#include "support/BlockOracle.h"
#include "support/CipherRoundTrip.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"

using namespace dec_algo;

namespace {

// The direction is fixed when the key is expanded: DESProcessBlock takes no direction flag, so
// decrypting means passing a schedule made with decrypt set to true.
DESKeySchedule Schedule(const std::uint8_t* key, bool decrypt) {
  DESKeySchedule s;
  DESMakeSchedule(key, decrypt, s);
  return s;
}

// Encrypts with the first key, decrypts with the second and encrypts with the third; decryption
// inverts that. With equal keys the first two steps cancel, which leaves single DES. It reads 24
// key bytes and 8 block bytes without checking the sizes, so callers must pad first.
TBytes OpenSSLEde(const TBytes& key24, const TBytes& block, bool encrypt) {
  DES_key_schedule k1, k2, k3;
  DES_cblock c1, c2, c3;
  std::memcpy(c1, key24.data(), 8);
  std::memcpy(c2, key24.data() + 8, 8);
  std::memcpy(c3, key24.data() + 16, 8);
  // The unchecked setter skips the parity and weak-key tests. Random and zero-padded test keys
  // generally lack odd parity, and the checked setter would refuse them.
  DES_set_key_unchecked(&c1, &k1);
  DES_set_key_unchecked(&c2, &k2);
  DES_set_key_unchecked(&c3, &k3);
  DES_cblock in, out;
  std::memcpy(in, block.data(), 8);
  DES_ecb3_encrypt(&in, &out, &k1, &k2, &k3, encrypt ? DES_ENCRYPT : DES_DECRYPT);
  return TBytes(out, out + 8);
}

TEST(DESCore, PublishedVectors) {
  // key, plaintext, ciphertext (NBS/NIST certification set).
  const auto f = ReadHexFields(kCryptoppTestData + "descert.dat");
  // The fields form a flat list of triples, so a remainder would shift each later vector. The next
  // check keeps an empty list from passing without a single comparison.
  ASSERT_EQ(f.size() % 3, 0u);
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    TBytes out(8);
    DESProcessBlock(Schedule(f[i].data(), false), f[i + 1].data(), out.data());
    EXPECT_EQ(out, f[i + 2]) << "vector " << i / 3;
    // Source and destination are the same buffer here, so this also checks that a block can be
    // processed in place.
    DESProcessBlock(Schedule(f[i].data(), true), out.data(), out.data());
    EXPECT_EQ(out, f[i + 1]) << "vector " << i / 3;
  }
}

TEST(DESCore, TripleAgreesWithOpenSSL) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const TBytes key = RandomTestBytes(24, seed), block = RandomTestBytes(8, seed + 1000);
    // The letter gives the direction and the digit the 8-byte key part. Encryption runs e1, d2,
    // e3; its inverse must reverse the order and flip each direction, giving d3, e2, d1.
    const auto e1 = Schedule(key.data(), false), d2 = Schedule(key.data() + 8, true),
               e3 = Schedule(key.data() + 16, false), d3 = Schedule(key.data() + 16, true),
               e2 = Schedule(key.data() + 8, false), d1 = Schedule(key.data(), true);
    TBytes out(8), back(8);
    DESProcessBlock3(e1, d2, e3, block.data(), out.data());
    ASSERT_EQ(out, OpenSSLEde(key, block, true)) << seed;
    DESProcessBlock3(d3, e2, d1, out.data(), back.data());
    ASSERT_EQ(back, block) << seed;
    // A single pass equals OpenSSL's EDE with three equal keys.
    TBytes single(8), same(24);
    for (int i = 0; i < 24; ++i) same[i] = key[i % 8];
    DESProcessBlock(e1, block.data(), single.data());
    ASSERT_EQ(single, OpenSSLEde(same, block, true)) << seed;
  }
}

}  // namespace

// Class level ------------------------------------------------------------------------------

namespace {

// TCipher_DESBase is left out because creating it raises EDECAbstractError, as the Contexts test
// expects.
const TDECCipherClass kDESClasses[] = {&TCipher_1DES::ClassDesc,  &TCipher_2DES::ClassDesc,
                                       &TCipher_3DES::ClassDesc,  &TCipher_2DDES::ClassDesc,
                                       &TCipher_3DDES::ClassDesc, &TCipher_3TDES::ClassDesc};

TEST(DESClasses, Contexts) {
  // The additional buffer grows by 256 bytes for each 8-byte key, whatever the block size: 8 key
  // bytes give 256, 16 give 512 and 24 give 768.
  const struct {
    TDECCipherClass cls;
    std::int32_t keySize, blockSize, additional;
    const TDECClassDesc* parent;
  } cases[] = {{&TCipher_1DES::ClassDesc, 8, 8, 256, &TCipher_DESBase::ClassDesc},
               {&TCipher_2DES::ClassDesc, 16, 8, 512, &TCipher_DESBase::ClassDesc},
               {&TCipher_3DES::ClassDesc, 24, 8, 768, &TCipher_DESBase::ClassDesc},
               {&TCipher_2DDES::ClassDesc, 16, 16, 512, &TCipher_2DES::ClassDesc},
               {&TCipher_3DDES::ClassDesc, 24, 16, 768, &TCipher_3DES::ClassDesc},
               {&TCipher_3TDES::ClassDesc, 24, 24, 768, &TCipher_3DES::ClassDesc}};
  for (const auto& c : cases) {
    const TCipherContext ctx = c.cls->Context();
    EXPECT_EQ(ctx.KeySize, c.keySize) << c.cls->Name;
    EXPECT_EQ(ctx.BlockSize, c.blockSize) << c.cls->Name;
    EXPECT_EQ(ctx.BufferSize, c.blockSize) << c.cls->Name;
    EXPECT_EQ(ctx.AdditionalBufferSize, c.additional) << c.cls->Name;
    EXPECT_FALSE(ctx.NeedsAdditionalBufferBackup);
    EXPECT_EQ(ctx.MinRounds, 1);
    EXPECT_EQ(ctx.MaxRounds, 1);
    EXPECT_EQ(ctx.CipherType, CipherTypeOf({ctBlock, ctSymmetric}));
    EXPECT_EQ(c.cls->Parent, c.parent) << c.cls->Name;
  }
  ExpectError<EDECAbstractError>([] { CreateCipher(&TCipher_DESBase::ClassDesc); },
                                 "Abstract Error: DESBase is not implemented");
}

// The 24-byte OpenSSL key made of the 8-byte keys at these indices of Key.
TBytes Keys(const TBytes& key, std::initializer_list<int> indices) {
  // Indices {0, 1, 0} on a 16-byte key yield bytes 0-7, 8-15 and 0-7 again. The key must already
  // reach the end of the highest part named, as nothing here checks its length.
  TBytes r;
  for (int i : indices)
    for (int b = 0; b < 8; ++b) r.push_back(key[static_cast<std::size_t>(8 * i + b)]);
  return r;
}

// Shorter keys are zero-padded to KeySize, so every key length matches OpenSSL on the padded
// key; 2DES in place is two-key EDE (K1, K2, K1).
TEST(DESClasses, AgreeWithOpenSSL) {
  // Each entry maps the raw test key to the 24 bytes OpenSSL needs. The class under test receives
  // the unpadded key, so its own padding is what gets compared.
  const struct {
    TDECCipherClass cls;
    std::function<TBytes(const TBytes&)> opensslKey;
  } cases[] = {
      {&TCipher_1DES::ClassDesc,
       [](const TBytes& k) {
         return Keys(ZeroPadded(k, 8), {0, 0, 0});
       }},
      {&TCipher_2DES::ClassDesc,
       [](const TBytes& k) {
         return Keys(ZeroPadded(k, 16), {0, 1, 0});
       }},
      {&TCipher_3DES::ClassDesc, [](const TBytes& k) { return ZeroPadded(k, 24); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls->Name);
    ExpectSameBlockFunction(
        KeyLengthsUpTo(static_cast<std::size_t>(c.cls->Context().KeySize)), 8,
        [&](const TBytes& key, const TBytes& block, bool encrypt) {
          return ClassBlock(c.cls, key, block, encrypt);
        },
        [&](const TBytes& key, const TBytes& block, bool encrypt) {
          return OpenSSLEde(c.opensslKey(key), block, encrypt);
        },
        2);
  }
}

// The wide-block constructions written out over OpenSSL's DES: DES on each 8-byte part,
// exchange of 32-bit words 1 and 2 (and 3 and 4), and so on three times.
TBytes WideBlockReference(const TBytes& key24, const TBytes& block, const int keys[3],
                          const bool encryptPass[3]) {
  TBytes b = block;
  for (int pass = 0; pass < 3; ++pass) {
    // The exchange happens only between passes, so there is none before the first or after the
    // last. A 16-byte block has 4 words and swaps bytes 4-7 with 8-11; a 24-byte block has 6 words
    // and also swaps words 3 and 4, while words 0 and 5 stay in place.
    if (pass > 0)
      for (std::size_t w = 1; w + 1 < b.size() / 4; w += 2)
        std::swap_ranges(b.begin() + 4 * w, b.begin() + 4 * w + 4, b.begin() + 4 * w + 4);
    DES_key_schedule ks;
    DES_cblock k;
    std::memcpy(k, key24.data() + 8 * keys[pass], 8);
    DES_set_key_unchecked(&k, &ks);
    // One pass uses the same key and direction for all 8-byte parts; mixing between parts comes
    // solely from the word exchange.
    for (std::size_t p = 0; p < b.size(); p += 8) {
      DES_cblock in, out;
      std::memcpy(in, b.data() + p, 8);
      DES_ecb_encrypt(&in, &out, &ks, encryptPass[pass] ? DES_ENCRYPT : DES_DECRYPT);
      std::memcpy(b.data() + p, out, 8);
    }
  }
  return b;
}

TEST(DESClasses, WideBlocksFollowTheirConstruction) {
  // The word exchange is its own inverse, so decryption is the same construction with the
  // directions flipped and the key order reversed. That turns {0, 1, 2} into {2, 1, 0}, while {0,
  // 1, 0} reads the same both ways.
  const bool ede[3] = {true, false, true}, ded[3] = {false, true, false};
  const struct {
    TDECCipherClass cls;
    int encKeys[3], decKeys[3];
  } cases[] = {{&TCipher_2DDES::ClassDesc, {0, 1, 0}, {0, 1, 0}},
               {&TCipher_3DDES::ClassDesc, {0, 1, 2}, {2, 1, 0}},
               {&TCipher_3TDES::ClassDesc, {0, 1, 2}, {2, 1, 0}}};
  for (const auto& c : cases) {
    const std::size_t bs = static_cast<std::size_t>(c.cls->Context().BlockSize);
    for (std::size_t keyLength : KeyLengthsUpTo(static_cast<std::size_t>(c.cls->Context().KeySize)))
      for (std::uint32_t seed = 0; seed < 3; ++seed) {
        const TBytes key = RandomTestBytes(keyLength, 40 + seed), block = RandomTestBytes(bs, seed);
        // Padding to 24 bytes suits all three classes: the 16-byte class uses key indices 0 and 1
        // only, so the extra third part is never read.
        const TBytes padded = ZeroPadded(key, 24);
        const TBytes encrypted = ClassBlock(c.cls, key, block, true);
        ASSERT_EQ(encrypted, WideBlockReference(padded, block, c.encKeys, ede)) << c.cls->Name;
        ASSERT_EQ(ClassBlock(c.cls, key, encrypted, false),
                  WideBlockReference(padded, encrypted, c.decKeys, ded));
        ASSERT_EQ(ClassBlock(c.cls, key, encrypted, false), block);
      }
  }
}

TEST(DESClasses, TwoKeyDESDependsOnInPlaceCalls) {
  const TBytes key = RandomTestBytes(16, 5), data = RandomTestBytes(32, 6);
  const TBytes single = RandomTestBytes(8, 7);
  // Out of place, each of the three passes reads the source again: single DES with K1.
  auto ecb = InitCipher(&TCipher_2DES::ClassDesc, key, cmECBx, pmNone);
  TBytes out(8);
  // Only the last pass determines the output here, and it encrypts the untouched source with K1.
  // The expected value is therefore EDE with K1 three times.
  ecb->Encode(single.data(), out.data(), 8);
  EXPECT_EQ(out, OpenSSLEde(Keys(key, {0, 0, 0}), single, true));
  // cmCBCx encodes in place; only in-place decoding inverts it.
  const TBytes encoded =
      InitCipher(&TCipher_2DES::ClassDesc, key, cmCBCx, pmNone)->EncodeBytes(data);
  TBytes inPlace = encoded, separate(encoded.size());
  // Each decode gets a new cipher object, so chaining state left by one call cannot influence the
  // other.
  InitCipher(&TCipher_2DES::ClassDesc, key, cmCBCx, pmNone)
      ->Decode(inPlace.data(), inPlace.data(), static_cast<std::int32_t>(inPlace.size()));
  InitCipher(&TCipher_2DES::ClassDesc, key, cmCBCx, pmNone)
      ->Decode(encoded.data(), separate.data(), static_cast<std::int32_t>(encoded.size()));
  EXPECT_EQ(inPlace, data);
  // This pins the dependence itself: the test also fails if separate buffers begin to give the
  // in-place result.
  EXPECT_NE(separate, inPlace);
}

TEST(DESClasses, RoundTripInAllModes) {
  for (TDECCipherClass cls : kDESClasses) {
    TRoundTripOptions options;
    // Only the two-key class gets this predicate, because its result depends on whether source and
    // destination are the same buffer. It names the three modes in which the two ways of calling
    // may disagree.
    if (cls == &TCipher_2DES::ClassDesc)
      options.OutOfPlaceDiffers = [](TCipherMode m) {
        return m == cmECBx || m == cmCBCx || m == cmCTSx;
      };
    ExpectRoundTripsInAllModes(cls, options);
    // Five bytes do not fill even one DES key, so this second run goes through zero padding for
    // all six classes.
    options.KeyLength = 5;
    ExpectRoundTripsInAllModes(cls, options);
  }
}

}  // namespace
