/*
 * Tests cmGCM against OpenSSL and, where the class departs from a one-shot GCM, against values
 * built by hand from GHASH and single AES blocks. A message runs through Init, the optional
 * setters for additional data and tag length, then Encode or Decode, after which the calculated
 * tag can be read; Done compares it with an expected tag if one was set. The counter runs on from
 * call to call until the next Init, whereas each call computes a tag over its own data only. Many
 * expectations below rest on that difference. The mode has to be selected before Init, since Init
 * hands the engine its block function.
 */
#include <gtest/gtest.h>

#include <random>

#include "CipherTestUtil.h"
#include "GHashReference.h"
#include "OracleCiphers.h"
#include "dec/core/DECStreamChunk.h"
#include "platform/Stream.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

// OpenSSL AES-128-GCM: ciphertext and a tag of TagLength bytes.
std::pair<TBytes, TBytes> OpenSSLGcm(const TBytes& key, const TBytes& iv, const TBytes& aad,
                                     const TBytes& plain, std::size_t tagLength) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr);
  // The vector length must be set before the vector itself is passed, which is why the cipher,
  // then the length, then key and vector go in separately.
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr);
  EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), iv.data());
  int len = 0;
  // A null output buffer tells OpenSSL that the input is additional data to authenticate, not text
  // to encrypt.
  if (!aad.empty()) EVP_EncryptUpdate(ctx, nullptr, &len, aad.data(), static_cast<int>(aad.size()));
  TBytes out(plain.size() + 16);
  EVP_EncryptUpdate(ctx, out.data(), &len, plain.data(), static_cast<int>(plain.size()));
  int tail = 0;
  EVP_EncryptFinal_ex(ctx, out.data() + len, &tail);
  out.resize(static_cast<std::size_t>(len + tail));
  TBytes tag(16);
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
  EVP_CIPHER_CTX_free(ctx);
  // OpenSSL always gives the full 16 bytes here; a shorter GCM tag is simply its leading bytes.
  tag.resize(tagLength);
  return {out, tag};
}

// Computes GHASH the slow, plain way: each 16-byte block is XORed into y, which is then multiplied
// by h. A short last block touches only its first bytes, which equals padding it with zeros.
// Additional data and ciphertext are padded separately, so each starts on a fresh block.
TBytes Ghash(const TBytes& h, const TBytes& a, const TBytes& c) {
  TBytes y(16, 0);
  auto absorb = [&](const TBytes& data) {
    for (std::size_t i = 0; i < data.size(); i += 16) {
      for (std::size_t j = 0; j < 16 && i + j < data.size(); ++j) y[j] ^= data[i + j];
      y = GHashReferenceMultiply(y, h);
    }
  };
  absorb(a);
  absorb(c);
  TBytes lengths(16, 0);
  for (int j = 0; j < 8; ++j) {
    // The closing block holds both lengths in bits as big-endian 64-bit numbers. For 20 bytes of a
    // and 40 of c, byte 7 is 160 (0xA0), and bytes 14 and 15 are 0x01 and 0x40, which is 320.
    lengths[7 - j] = static_cast<std::uint8_t>((a.size() * 8) >> (8 * j));
    lengths[15 - j] = static_cast<std::uint8_t>((c.size() * 8) >> (8 * j));
  }
  for (int j = 0; j < 16; ++j) y[j] ^= lengths[j];
  return GHashReferenceMultiply(y, h);
}

// The result has the length of a, so b must be at least as long.
TBytes Xor(TBytes a, const TBytes& b) {
  for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
  return a;
}

struct Gcm : TTestCipher_OracleAES {
  Gcm() { SetMode(cmGCM); }
};

TEST(CipherGCM, MatchesOpenSSLWithinOneCall) {
  ForEachCodePath([](const char* path) {
    SCOPED_TRACE(path);
    // Seeding inside the callback restarts the generator for each code path, so all of them work
    // on the same inputs.
    std::mt19937 gen(21);
    Gcm c;
    for (std::size_t ivLength : {12u, 16u, 1u, 8u, 13u, 64u}) {
      for (int round = 0; round < 12; ++round) {
        const TBytes key = RandomTestBytes(16, gen());
        const TBytes iv = RandomTestBytes(ivLength, gen());
        // About a third of the rounds have no additional data; the others draw 0 to 69 bytes, so
        // partial blocks are common.
        const TBytes aad = RandomTestBytes(gen() % 3 == 0 ? 0 : gen() % 70, gen());
        const TBytes plain = RandomTestBytes(gen() % 300, gen());
        // The 12 rounds run through tag lengths of 4 to 15 bytes, that is 32 to 120 bits.
        const std::size_t tagLength = 4 + round % 13;
        const auto [cipher, tag] = OpenSSLGcm(key, iv, aad, plain, tagLength);
        SCOPED_TRACE("iv " + std::to_string(ivLength) + " aad " + std::to_string(aad.size()) +
                     " data " + std::to_string(plain.size()) + " tag " + std::to_string(tagLength));
        c.Init(key, iv, 0xFF, pmNone);
        c.SetDataToAuthenticate(aad);
        c.SetAuthenticationResultBitLength(static_cast<std::int32_t>(tagLength * 8));
        EXPECT_EQ(ToUpperHex(c.EncodeBytes(plain)), ToUpperHex(cipher));
        EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()), ToUpperHex(tag));
        // Decoding in place reproduces the plaintext and the same tag.
        c.Init(key, iv, 0xFF, pmNone);
        // Additional data and tag length are not set again after the second Init. They outlast it,
        // or the tag below would differ.
        TBytes buffer = cipher;
        c.Decode(buffer.data(), buffer.data(), static_cast<std::int32_t>(buffer.size()));
        EXPECT_EQ(ToUpperHex(buffer), ToUpperHex(plain));
        EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()), ToUpperHex(tag));
        c.SetExpectedAuthenticationResult(tag);
        c.Done();
        // The same object serves the next round, so the expected tag of this one is cleared.
        c.SetExpectedAuthenticationResult({});
      }
    }
  });
}

TEST(CipherGCM, EmptyVectorAndEmptyMessage) {
  Gcm c;
  const TBytes key = RandomTestBytes(16, 1), aad = RandomTestBytes(20, 2);
  const TBytes h = OracleAesEcb(key, TBytes(16, 0));
  // A zero-length vector derives J0 = GHASH(empty, empty) = 0.
  c.Init(key, {}, 0xFF, pmNone);
  c.SetDataToAuthenticate(aad);
  const TBytes plain = RandomTestBytes(40, 3);
  TBytes expected = plain;
  for (std::size_t i = 0; i < 40; i += 16) {
    TBytes counter(16, 0);
    // Encryption starts at J0 + 1, so the 40 bytes use counters 1, 2 and 3, and only 8 bytes of
    // the third key block.
    counter[15] = static_cast<std::uint8_t>(1 + i / 16);
    const TBytes k = OracleAesEcb(key, counter);
    for (std::size_t j = 0; j < 16 && i + j < 40; ++j) expected[i + j] ^= k[j];
  }
  const TBytes cipher = c.EncodeBytes(plain);
  EXPECT_EQ(ToUpperHex(cipher), ToUpperHex(expected));
  // With J0 all zero, the block that masks the tag is the same as the hash key h.
  const TBytes ekj0 = OracleAesEcb(key, TBytes(16, 0));
  EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()),
            ToUpperHex(Xor(Ghash(h, aad, cipher), ekj0)));
  // An empty message still authenticates the AAD, through bytes and streams alike.
  const TBytes aadOnly = Xor(Ghash(h, aad, {}), ekj0);
  c.Init(key, {}, 0xFF, pmNone);
  EXPECT_TRUE(c.EncodeBytes({}).empty());
  EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()), ToUpperHex(aadOnly));
  c.Init(key, {}, 0xFF, pmNone);
  EXPECT_TRUE(c.DecodeBytes({}).empty());
  EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()), ToUpperHex(aadOnly));
  // The additional data set once above still applies after each Init, so every variant must give
  // the same tag.
  for (bool encode : {true, false}) {
    c.Init(key, {}, 0xFF, pmNone);
    TMemoryStream in, out;
    if (encode)
      c.EncodeStream(in, out, 0);
    else
      c.DecodeStream(in, out, 0);
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()), ToUpperHex(aadOnly));
  }
  // The key is optional here: no "No Keymaterial given".
  c.Init(TBytes{}, TBytes(12, 1), 0xFF, pmNone);
  EXPECT_EQ(c.State(), csInitialized);
}

TEST(CipherGCM, CounterRunsOnWhileEachCallHasItsOwnTag) {
  Gcm c;
  const TBytes key = RandomTestBytes(16, 4), iv = RandomTestBytes(12, 5);
  const TBytes plain = RandomTestBytes(64, 6);
  const auto [whole, wholeTag] = OpenSSLGcm(key, iv, {}, plain, 16);
  c.Init(key, iv, 0xFF, pmNone);
  TBytes out(64);
  c.Encode(plain.data(), out.data(), 32);
  c.Encode(plain.data() + 32, out.data() + 32, 32);
  EXPECT_EQ(ToUpperHex(out), ToUpperHex(whole));
  TBytes j0 = iv;
  // For a 12-byte vector J0 is the vector followed by a 32-bit counter of 1. Data blocks therefore
  // start at 2, and J0 itself is kept for masking the tag.
  j0.insert(j0.end(), {0, 0, 0, 1});
  const TBytes h = OracleAesEcb(key, TBytes(16, 0));
  // The first call used counters 2 and 3 and the second 4 and 5, yet the tag restarts with each
  // call and covers just the last 32 bytes.
  const TBytes secondHalf(whole.begin() + 32, whole.end());
  EXPECT_EQ(ToUpperHex(c.CalculatedAuthenticationResult()),
            ToUpperHex(Xor(Ghash(h, {}, secondHalf), OracleAesEcb(key, j0))));
  EXPECT_EQ(c.State(), csInitialized);  // a cmGCM pass leaves the state alone
  // Done does not rewind the counter: the next message continues it.
  c.Done();
  TBytes next(16);
  c.Encode(plain.data(), next.data(), 16);
  TBytes counter = iv;
  // Four blocks have used counters 2 to 5, so the message after Done gets 6. Starting again from
  // the vector takes a new Init.
  counter.insert(counter.end(), {0, 0, 0, 6});
  EXPECT_EQ(ToUpperHex(next),
            ToUpperHex(Xor(TBytes(plain.begin(), plain.begin() + 16), OracleAesEcb(key, counter))));
  // A partial block in mid-message uses up a whole counter block.
  c.Init(key, iv, 0xFF, pmNone);
  c.Encode(plain.data(), out.data(), 5);
  c.Encode(plain.data() + 5, out.data() + 5, 16);
  // The 5 bytes took counter 2 and the rest of that key block is dropped, so the next call begins
  // at 3. Splitting a message anywhere but on a 16-byte boundary changes the ciphertext.
  counter.back() = 3;
  EXPECT_EQ(
      ToUpperHex(TBytes(out.begin() + 5, out.begin() + 21)),
      ToUpperHex(Xor(TBytes(plain.begin() + 5, plain.begin() + 21), OracleAesEcb(key, counter))));
}

TEST(CipherGCM, StreamsCarryTheCounterAcrossChunks) {
  Gcm c;
  const TBytes key = RandomTestBytes(16, 7), iv = RandomTestBytes(12, 8);
  const TBytes aad = RandomTestBytes(9, 9), plain = RandomTestBytes(1000, 10);
  const auto [whole, wholeTag] = OpenSSLGcm(key, iv, aad, plain, 16);
  const std::int32_t saved = StreamChunkSize;
  // 304 is a multiple of 16, so no chunk but the last can end inside a counter block and the
  // joined output matches a single pass.
  StreamChunkSize = 300;  // rounded up to 304
  c.Init(key, iv, 0xFF, pmNone);
  c.SetDataToAuthenticate(aad);
  TMemoryStream in(plain), out;
  c.EncodeStream(in, out, -1);
  StreamChunkSize = saved;
  EXPECT_EQ(ToUpperHex(out.Bytes()), ToUpperHex(whole));
  // The tag covers the last chunk only.
  TBytes j0 = iv;
  j0.insert(j0.end(), {0, 0, 0, 1});
  // 1000 bytes make three chunks of 304, ending at 912, and a last one of 88. Its tag still
  // includes the additional data.
  const TBytes last(whole.begin() + 912, whole.end());
  EXPECT_EQ(
      ToUpperHex(c.CalculatedAuthenticationResult()),
      ToUpperHex(Xor(Ghash(OracleAesEcb(key, TBytes(16, 0)), aad, last), OracleAesEcb(key, j0))));
}

TEST(CipherGCM, ExpectedTagIsCheckedAtDone) {
  Gcm c;
  const TBytes key = RandomTestBytes(16, 11), iv = RandomTestBytes(12, 12);
  c.Init(key, iv, 0xFF, pmNone);
  const TBytes cipher = c.EncodeBytes(RandomTestBytes(30, 13));
  TBytes tag = c.CalculatedAuthenticationResult();
  c.Init(key, iv, 0xFF, pmNone);
  tag[3] ^= 1;
  c.SetExpectedAuthenticationResult(tag);
  // Decoding returns the plaintext without complaint even though the tag is wrong. Only Done
  // reports the mismatch, so a caller must not rely on the data before Done has returned.
  const TBytes plain = c.DecodeBytes(cipher);
  EXPECT_EQ(plain.size(), 30u);
  ExpectError<EDECCipherAuthenticationException>(
      [&] { c.Done(); }, "Calculated authentication value does not match given expected value");
  // The state is already csDone when the exception leaves Done.
  EXPECT_EQ(c.State(), csDone);
}

TEST(CipherGCM, AuthenticationProperties) {
  Gcm c;
  EXPECT_EQ(c.AuthenticationResultBitLength(), 128);
  // Lengths are cut down to whole bytes: 100 / 8 gives 12 bytes, which reads back as 96. Zero is
  // accepted and yields an empty tag.
  c.SetAuthenticationResultBitLength(100);
  EXPECT_EQ(c.AuthenticationResultBitLength(), 96);
  c.SetAuthenticationResultBitLength(0);
  c.Init(RandomTestBytes(16, 1), TBytes(12, 0), 0xFF, pmNone);
  c.EncodeBytes(TBytes(5, 1));
  EXPECT_TRUE(c.CalculatedAuthenticationResult().empty());
  ExpectError<EDECCipherException>([&] { c.SetAuthenticationResultBitLength(-8); },
                                   "Authentication tag length of -8 bit not supported");
  // The list of standard lengths does not bind the setter, which took 0 just above.
  EXPECT_EQ(c.GetStandardAuthenticationTagBitLengths(),
            (TStandardBitLengths{96, 104, 112, 120, 128}));
  EXPECT_TRUE(c.IsAuthenticated());

  c.SetMode(cmCBCx);
  // Outside cmGCM these two queries still answer, whereas the accessors for additional data and
  // tags throw.
  EXPECT_FALSE(c.IsAuthenticated());
  EXPECT_EQ(c.GetStandardAuthenticationTagBitLengths(), (TStandardBitLengths{0}));
  const std::string message = "Invalid mode for this method. Mode must be cmGCM";
  ExpectError<EDECCipherException>([&] { c.DataToAuthenticate(); }, message);
  ExpectError<EDECCipherException>([&] { c.SetDataToAuthenticate({}); }, message);
  ExpectError<EDECCipherException>([&] { c.AuthenticationResultBitLength(); }, message);
  ExpectError<EDECCipherException>([&] { c.SetAuthenticationResultBitLength(96); }, message);
  ExpectError<EDECCipherException>([&] { c.CalculatedAuthenticationResult(); }, message);
  ExpectError<EDECCipherException>([&] { c.ExpectedAuthenticationResult(); }, message);
  ExpectError<EDECCipherException>([&] { c.SetExpectedAuthenticationResult({}); }, message);

  // A vector of any length is accepted in cmGCM only.
  c.SetMode(cmGCM);
  c.Init(RandomTestBytes(16, 1), TBytes(100, 0), 0xFF, pmNone);
  EXPECT_EQ(c.State(), csInitialized);
}

TEST(CipherGCM, EngineNeedsAnEncryptionMethod) {
  TGCM engine;
  // An empty function stands for the missing block cipher. Init and EncodeGCM each check for it
  // themselves, so neither depends on the other having been called.
  ExpectError<EAssertionFailed>([&] { engine.Init({}, TBytes(12, 0)); },
                                "No encryption method specified");
  std::uint8_t b[16] = {};
  ExpectError<EAssertionFailed>([&] { engine.EncodeGCM(b, b, 16); },
                                "No encryption method specified");
  // Selecting cmGCM after Init leaves the new engine without the cipher's block function.
  TTestCipher_OracleAES c;
  c.Init(RandomTestBytes(16, 1), {}, 0xFF, pmNone);
  c.SetMode(cmGCM);
  ExpectError<EAssertionFailed>([&] { c.Encode(b, b, 16); }, "No encryption method specified");
}

TEST(CipherGCM, RefusedBlockSizeLeavesNoUsableEngine) {
  TTestCipher_Toy64 c;
  ExpectError<EDECCipherException>([&] { c.SetMode(cmGCM); },
                                   "Block size must be 128 bit for selected mode cmGCM");
  // Catching the error from SetMode does not make the object usable: Init and the accessor raise
  // the same error again instead of running without an engine.
  ExpectError<EDECCipherException>([&] { c.Init(TBytes{1}, {}, 0xFF, pmNone); },
                                   "Block size must be 128 bit for selected mode cmGCM");
  ExpectError<EDECCipherException>([&] { c.DataToAuthenticate(); },
                                   "Block size must be 128 bit for selected mode cmGCM");
}

}  // namespace
