// HMAC, PBKDF2 and the KDF/MGF family over the hash classes.

#include <gtest/gtest.h>

#include "dec/hash/DECHash.h"
#include "support/OpenSSLOracle.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

using Auth = TDECHashAuthentication;

TBytes Bytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

// The parts are views, so their bytes must outlive the call. Temporaries such as BE32(i) do, as
// they last until the end of the full expression that calls Concat.
TBytes Concat(std::initializer_list<TByteView> parts) {
  TBytes out;
  for (TByteView p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Most significant byte first: 0x01020304 gives 01 02 03 04. The casts keep the low 8 bits of each
// shifted value.
TBytes BE32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

struct HashPair {
  TDECHashClass cls;
  const char* oracle;
};
// The order matters, because the KDF test picks entries 0, 2 and 4 by index to get SHA1, SHA256
// and SHA512.
const HashPair kPairs[] = {{&THash_SHA1::ClassDesc, "SHA1"},
                           {&THash_SHA224::ClassDesc, "SHA224"},
                           {&THash_SHA256::ClassDesc, "SHA256"},
                           {&THash_SHA384::ClassDesc, "SHA384"},
                           {&THash_SHA512::ClassDesc, "SHA512"}};

TEST(HMAC, Rfc2202AndRfc4231) {
  struct Case {
    TDECHashClass cls;
    TBytes key, text;
    const char* mac;
  };
  const TBytes longKeyText = Bytes("Test Using Larger Than Block-Size Key - Hash Key First");
  const Case cases[] = {
      // RFC 2202, HMAC-SHA-1
      {&THash_SHA1::ClassDesc, TBytes(20, 0x0b), Bytes("Hi There"),
       "b617318655057264e28bc0b6fb378c8ef146be00"},
      {&THash_SHA1::ClassDesc, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {&THash_SHA1::ClassDesc, TBytes(20, 0xaa), TBytes(50, 0xdd),
       "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {&THash_SHA1::ClassDesc, FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
       TBytes(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {&THash_SHA1::ClassDesc, TBytes(20, 0x0c), Bytes("Test With Truncation"),
       "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {&THash_SHA1::ClassDesc, TBytes(80, 0xaa), longKeyText,
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {&THash_SHA1::ClassDesc, TBytes(80, 0xaa),
       Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
      // RFC 4231, test cases 1, 2 and 6
      {&THash_SHA224::ClassDesc, TBytes(20, 0x0b), Bytes("Hi There"),
       "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
      {&THash_SHA256::ClassDesc, TBytes(20, 0x0b), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {&THash_SHA384::ClassDesc, TBytes(20, 0x0b), Bytes("Hi There"),
       "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8"
       "b2fa9cb6"},
      {&THash_SHA512::ClassDesc, TBytes(20, 0x0b), Bytes("Hi There"),
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274e"
       "aea3f4e4be9d914eeb61f1702e696c203a126854"},
      {&THash_SHA224::ClassDesc, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
      {&THash_SHA256::ClassDesc, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {&THash_SHA384::ClassDesc, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ec"
       "fab21649"},
      {&THash_SHA512::ClassDesc, Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65"
       "f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {&THash_SHA224::ClassDesc, TBytes(131, 0xaa), longKeyText,
       "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
      {&THash_SHA256::ClassDesc, TBytes(131, 0xaa), longKeyText,
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {&THash_SHA384::ClassDesc, TBytes(131, 0xaa), longKeyText,
       "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df1"
       "63f44952"},
      {&THash_SHA512::ClassDesc, TBytes(131, 0xaa), longKeyText,
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd221"
       "5d6a1e5295e64f73f63f0aec8b915a985d786598"},
  };
  // The 80-byte keys exceed the 64-byte block of SHA-1, and the 131-byte keys exceed even the
  // 128-byte block of SHA-384 and SHA-512. Those cases therefore take the path where HMAC hashes
  // the key before padding it.
  for (const Case& c : cases)
    EXPECT_EQ(ToHex(Auth::HMAC(c.cls, c.key, c.text)), c.mac)
        << c.cls->Name << " key " << c.key.size();
  // The string overload must give the same MAC as the byte overload did for this key and text
  // above.
  EXPECT_EQ(ToHex(Auth::HMAC(&THash_SHA1::ClassDesc, RawByteString("Jefe"),
                             RawByteString("what do ya want for nothing?"))),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(HMAC, MatchesOpenSSLAroundTheBlockSize) {
  for (const HashPair& p : kPairs) {
    const std::size_t block = HashBlockSize(p.cls);
    // HMAC pads a key of up to one block with zeros and hashes a longer one first, so the sizes
    // sit on both sides of that switch. For SHA256 they are 0, 1, 63, 64, 65 and 192 bytes.
    for (std::size_t keySize :
         {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1, 3 * block}) {
      // The texts are empty, shorter than a block, exactly one block, and several blocks with a
      // remainder: 5 * 64 + 7 = 327 bytes for SHA256.
      for (std::size_t textSize : {std::size_t{0}, std::size_t{3}, block, 5 * block + 7}) {
        // The seeds derive from the sizes, so the sizes printed on a failure are enough to rebuild
        // the key and text.
        const TBytes key = RandomTestBytes(keySize, static_cast<std::uint32_t>(keySize));
        const TBytes text = RandomTestBytes(textSize, static_cast<std::uint32_t>(textSize + 99));
        EXPECT_EQ(ToHex(Auth::HMAC(p.cls, key, text)), ToHex(OpenSSLHmac(p.oracle, key, text)))
            << p.oracle << " key " << keySize << " text " << textSize;
      }
    }
  }
}

TEST(PBKDF2, Rfc6070) {
  struct Case {
    // These are std::string with explicit lengths where needed, because one case has a zero byte
    // inside its password and salt. A plain C string would end at that byte.
    std::string password, salt;
    int iterations;
    const char* key;
  };
  const Case cases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    // Two hex digits make one byte, so the expected text sets the requested length. The 50-digit
    // key asks for 25 bytes, more than the 20 of one SHA-1 digest, and so needs a second block.
    // The 32-digit key asks for 16 and cuts the first block short.
    const std::size_t length = std::string(c.key).size() / 2;
    EXPECT_EQ(ToHex(Auth::PBKDF2(&THash_SHA1::ClassDesc, c.password, c.salt, c.iterations,
                                 static_cast<std::int32_t>(length))),
              c.key)
        << c.password << " " << c.iterations;
  }
}

TEST(PBKDF2, MatchesOpenSSL) {
  for (const HashPair& p : kPairs) {
    const std::size_t block = HashBlockSize(p.cls), digest = HashDigestSize(p.cls);
    // The password is the HMAC key, so block + 1 covers the case where it is hashed first.
    for (std::size_t passwordSize : {std::size_t{0}, std::size_t{8}, block, block + 1}) {
      const TBytes password = RandomTestBytes(passwordSize, 11);
      const TBytes salt = RandomTestBytes(16, 12);
      // The lengths cover a cut block, one full block, one byte into the second, and a cut fourth
      // block: 1, 32, 33 and 101 bytes for SHA256.
      for (std::size_t keyLength : {std::size_t{1}, digest, digest + 1, 3 * digest + 5}) {
        EXPECT_EQ(
            ToHex(Auth::PBKDF2(p.cls, password, salt, 3, static_cast<std::int32_t>(keyLength))),
            ToHex(OpenSSLPbkdf2(p.oracle, password, salt, 3, keyLength)))
            << p.oracle << " password " << passwordSize << " key " << keyLength;
      }
    }
  }
  // A requested length of zero is accepted and gives an empty key.
  EXPECT_TRUE(Auth::PBKDF2(&THash_SHA256::ClassDesc, TBytes{1}, TBytes{2}, 5, 0).empty());
  EXPECT_EQ(Auth::PBKDF2(&THash_SHA256::ClassDesc, TBytes{1}, TBytes{2}, 0, 40), TBytes(40, 0));
}

// The KDF family written straight from the equations, over OpenSSL's digest.
TBytes ReferenceBlocks(const char* oracle, std::size_t digest, std::size_t maskSize,
                       const std::function<TBytes(std::uint32_t)>& message) {
  TBytes out;
  // Whole digests are added until the mask is covered, then the surplus is cut. With a 20-byte
  // digest and a mask of 62, the counter runs from 0 to 3 and gives 80 bytes, of which 62 stay. A
  // mask of 0 never calls message.
  for (std::uint32_t i = 0; out.size() < maskSize; ++i) {
    const TBytes t = OpenSSLDigest(oracle, message(i));
    out.insert(out.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(digest));
  }
  out.resize(maskSize);
  return out;
}

TEST(KDF, FamilyMatchesItsEquations) {
  for (const HashPair& p : {kPairs[0], kPairs[2], kPairs[4]}) {
    const std::size_t d = HashDigestSize(p.cls);
    for (std::size_t dataSize : {std::size_t{0}, std::size_t{13}, std::size_t{200}}) {
      for (std::size_t seedSize : {std::size_t{0}, std::size_t{32}}) {
        const TBytes data = RandomTestBytes(dataSize, 21), seed = RandomTestBytes(seedSize, 22);
        // These sizes ask for no block, a cut first block, exactly one, one byte of a second, and
        // two bytes of a fourth.
        for (std::size_t mask : {std::size_t{0}, std::size_t{1}, d, d + 1, 3 * d + 2}) {
          const auto m = static_cast<std::int32_t>(mask);
          SCOPED_TRACE(FormatText("%s data %d seed %d mask %d", p.oracle, int(dataSize),
                                  int(seedSize), int(mask)));
          EXPECT_EQ(Auth::KDF1(p.cls, data, seed, m),
                    ReferenceBlocks(p.oracle, d, mask, [&](std::uint32_t i) {
                      // KDF1 puts the counter between data and seed and starts it at 0.
                      return Concat({data, BE32(i), seed});
                    }));
          EXPECT_EQ(Auth::KDF2(p.cls, data, seed, m),
                    ReferenceBlocks(p.oracle, d, mask, [&](std::uint32_t i) {
                      // KDF2 has the same layout as KDF1 but counts from 1.
                      return Concat({data, BE32(i + 1), seed});
                    }));
          EXPECT_EQ(Auth::KDF3(p.cls, data, seed, m),
                    ReferenceBlocks(p.oracle, d, mask, [&](std::uint32_t i) {
                      // KDF3 puts the counter ahead of the data and starts it at 0.
                      return Concat({BE32(i), data, seed});
                    }));
          EXPECT_EQ(Auth::MGF1(p.cls, data, m),
                    ReferenceBlocks(p.oracle, d, mask, [&](std::uint32_t i) {
                      // MGF1 is the KDF1 layout without a seed.
                      return Concat({data, BE32(i)});
                    }));
          // KDFx and MGFx raise an error when data and seed are both empty, so there is no output
          // to compare. The next test checks that error.
          if (dataSize == 0 && seedSize == 0) continue;
          // The second index has four different bytes, so a wrong byte order would change the
          // result.
          for (std::uint32_t index : {0u, 0x01020304u}) {
            TBytes expected;
            // KDFx yields one byte per digest, and each digest also covers the bytes produced
            // before it. For k = 2 the message starts with 00 00 00 02 and the first two output
            // bytes, so the bytes must be computed in order.
            for (std::size_t k = 0; k < mask; ++k) {
              const TBytes x = OpenSSLDigest(
                  p.oracle, Concat({BE32(static_cast<std::uint32_t>(k)), expected, BE32(index),
                                    BE32(static_cast<std::uint32_t>(seedSize)), seed,
                                    BE32(static_cast<std::uint32_t>(dataSize)), data}));
              std::uint8_t folded = 0;
              // All digest bytes are combined by XOR into one: 0F, F0 and 01 would fold to FE.
              for (std::uint8_t b : x) folded ^= b;
              expected.push_back(folded);
            }
            EXPECT_EQ(Auth::KDFx(p.cls, data, seed, m, index), expected) << index;
            // MGFx takes no seed, so it can match KDFx only when the seed is empty. The seed
            // length field is still hashed, as zero.
            if (seedSize == 0) {
              EXPECT_EQ(Auth::MGFx(p.cls, data, m, index), expected);
            }
          }
        }
      }
    }
  }
}

TEST(KDF, PointerFormsAndFailures) {
  const TDECHashClass sha = &THash_SHA256::ClassDesc;
  const TBytes data{1, 2, 3}, seed{4, 5};
  EXPECT_EQ(Auth::KDF2(sha, data.data(), 3, seed.data(), 2, 40), Auth::KDF2(sha, data, seed, 40));
  EXPECT_EQ(Auth::KDFx(sha, data.data(), 3, seed.data(), 2, 9, 7),
            Auth::KDFx(sha, data, seed, 9, 7));
  // With a 32-byte digest, 64 bytes of KDF1 use counters 0 and 1. The second half therefore equals
  // the first block of KDF2, which starts at 1.
  const TBytes kdf1 = Auth::KDF1(sha, data, seed, 64);
  EXPECT_EQ(Auth::KDF2(sha, data, seed, 32), TBytes(kdf1.begin() + 32, kdf1.end()));

  for (auto fn : std::initializer_list<std::function<void()>>{
           [&] { Auth::KDFx(sha, TBytes{}, TBytes{}, 4, 0); },
           [&] { Auth::MGFx(sha, TBytes{}, 4, 1); }}) {
    ExpectError<EDECHashException>([&] { fn(); }, "Size of data and sees may not both be zero");
  }
  // A negative size is refused in each position: the mask here, the data and the seed in the next
  // two calls.
  EXPECT_THROW(Auth::KDF1(sha, data, seed, -1), EAssertionFailed);
  EXPECT_THROW(Auth::KDF3(sha, data.data(), -1, seed.data(), 2, 4), EAssertionFailed);
  EXPECT_THROW(Auth::KDFx(sha, data.data(), 3, seed.data(), -2, 4, 0), EAssertionFailed);
  // THashBaseMD4 is an abstract base, so the call ends in the abstract error and gives no mask.
  EXPECT_THROW(Auth::MGF1(&THashBaseMD4::ClassDesc, data, 4), EDECAbstractError);
}

}  // namespace
