// The AES classes in cmGCM against OpenSSL on every code path: whole messages with AAD,
// every tag length and in-place decryption, messages split across calls, and a counter
// that wraps within a message.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "dec/cipher/GHashReference.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "support/CipherOracles.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

struct TGcmResult {
  TBytes data;
  TBytes tag;  // of the last call
};

// OpenSSL AES-GCM with the key length of Key, in one call.
TGcmResult OpenSSLGcm(const TBytes& key, const TBytes& iv, const TBytes& aad, const TBytes& plain,
                      std::size_t tagLength) {
  const EVP_CIPHER* cipher =
      EVP_get_cipherbyname(("aes-" + std::to_string(8 * key.size()) + "-gcm").c_str());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr);
  EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), iv.data());
  int len = 0;
  if (!aad.empty()) EVP_EncryptUpdate(ctx, nullptr, &len, aad.data(), static_cast<int>(aad.size()));
  TGcmResult r{TBytes(plain.size() + 16), TBytes(16)};
  EVP_EncryptUpdate(ctx, r.data.data(), &len, plain.data(), static_cast<int>(plain.size()));
  int tail = 0;
  EVP_EncryptFinal_ex(ctx, r.data.data() + len, &tail);
  r.data.resize(static_cast<std::size_t>(len + tail));
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, r.tag.data());
  EVP_CIPHER_CTX_free(ctx);
  r.tag.resize(tagLength);
  return r;
}

std::unique_ptr<TCipher_Rijndael> AesGcm(std::size_t keySize) {
  std::unique_ptr<TCipher_Rijndael> c;
  if (keySize == 16)
    c = std::make_unique<TCipher_AES128>();
  else if (keySize == 24)
    c = std::make_unique<TCipher_AES192>();
  else
    c = std::make_unique<TCipher_AES256>();
  c->SetMode(cmGCM);
  return c;
}

// Ours over Data in calls that end at Cuts (and at the end), in place.
TGcmResult OursInParts(std::size_t keySize, const TBytes& key, const TBytes& iv, const TBytes& aad,
                       TBytes data, const std::vector<std::size_t>& cuts, std::size_t tagLength,
                       bool encode) {
  const auto c = AesGcm(keySize);
  c->Init(key, iv, 0xFF, pmNone);
  c->SetDataToAuthenticate(aad);
  c->SetAuthenticationResultBitLength(static_cast<std::int32_t>(8 * tagLength));
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(data.size());
  for (std::size_t end : ends) {
    const auto size = static_cast<std::int32_t>(end - from);
    if (encode)
      c->Encode(data.data() + from, data.data() + from, size);
    else
      c->Decode(data.data() + from, data.data() + from, size);
    from = end;
  }
  return {data, c->CalculatedAuthenticationResult()};
}

// Lengths around the sixteen-block groups of the wide pass and the four-block vectors.
const std::size_t kLengths[] = {0,   1,   15,  16,  17,  63,  64,   65,   255, 256,
                                257, 271, 511, 512, 529, 767, 1000, 4096, 8191};

TEST(AESGCM, MatchesOpenSSLInOneCall) {
  ForEachCodePath([](const char* path) {
    std::mt19937 gen(33);
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (std::size_t length : kLengths) {
        const TBytes key = RandomTestBytes(keySize, gen());
        const TBytes iv = RandomTestBytes(gen() % 2 == 0 ? 12 : 1 + gen() % 40, gen());
        const TBytes aad = RandomTestBytes(gen() % 3 == 0 ? 0 : gen() % 300, gen());
        const TBytes plain = RandomTestBytes(length, gen());
        const std::size_t tagLength = 4 + gen() % 13;
        const TGcmResult expected = OpenSSLGcm(key, iv, aad, plain, tagLength);
        SCOPED_TRACE(std::string(path) + " key " + std::to_string(keySize) + " length " +
                     std::to_string(length) + " iv " + std::to_string(iv.size()) + " aad " +
                     std::to_string(aad.size()));
        const TGcmResult encoded = OursInParts(keySize, key, iv, aad, plain, {}, tagLength, true);
        EXPECT_EQ(ToHex(encoded.data), ToHex(expected.data));
        EXPECT_EQ(ToHex(encoded.tag), ToHex(expected.tag));
        const TGcmResult decoded =
            OursInParts(keySize, key, iv, aad, expected.data, {}, tagLength, false);
        EXPECT_EQ(ToHex(decoded.data), ToHex(plain));
        EXPECT_EQ(ToHex(decoded.tag), ToHex(expected.tag));
      }
    }
  });
}

// Split calls carry the counter on and tag their own data: each path must give what the
// portable path gives, whose semantics the mode's own tests pin down.
TEST(AESGCM, SplitCallsMatchThePortablePath) {
  std::mt19937 gen(34);
  for (int round = 0; round < 24; ++round) {
    const std::size_t keySize = 16 + 8 * (round % 3);
    const TBytes key = RandomTestBytes(keySize, gen());
    const TBytes iv = RandomTestBytes(12, gen()), aad = RandomTestBytes(gen() % 40, gen());
    const TBytes plain = RandomTestBytes(1 + gen() % 3000, gen());
    std::vector<std::size_t> cuts;
    for (std::size_t at = gen() % 300; at < plain.size(); at += 1 + gen() % 700) cuts.push_back(at);
    std::vector<TGcmResult> results;
    ForEachCodePath([&](const char*) {
      const TGcmResult encoded = OursInParts(keySize, key, iv, aad, plain, cuts, 16, true);
      results.push_back(encoded);
      results.push_back(OursInParts(keySize, key, iv, aad, encoded.data, cuts, 16, false));
    });
    const TGcmResult& portableEncoded = results[results.size() - 2];
    const TGcmResult& portableDecoded = results.back();
    EXPECT_EQ(portableDecoded.data, plain);
    EXPECT_EQ(portableEncoded.tag, portableDecoded.tag);
    for (std::size_t i = 0; i + 2 < results.size(); i += 2) {
      EXPECT_EQ(results[i].data, portableEncoded.data) << "round " << round << " path " << i / 2;
      EXPECT_EQ(results[i].tag, portableEncoded.tag) << "round " << round << " path " << i / 2;
      EXPECT_EQ(results[i + 1].data, plain) << "round " << round << " path " << i / 2;
      EXPECT_EQ(results[i + 1].tag, portableEncoded.tag) << "round " << round << " path " << i / 2;
    }
  }
}

TBytes FieldOne() {
  TBytes one(16, 0);
  one[0] = 0x80;
  return one;
}

// X^(2^128 - 2), the inverse of a nonzero X.
TBytes FieldInverse(const TBytes& x) {
  TBytes result = FieldOne();
  for (int bit = 127; bit >= 0; --bit) {
    result = GHashReferenceMultiply(result, result);
    if (bit != 0) result = GHashReferenceMultiply(result, x);
  }
  return result;
}

// The 16-byte vector whose GCM derivation gives the counter block J0 under H: J0 =
// ((IV * H) ^ L) * H, with L the length block of a 128-bit vector.
TBytes VectorForCounterBlock(const TBytes& h, const TBytes& j0) {
  TBytes lengths(16, 0);
  lengths[15] = 128;
  const TBytes hInverse = FieldInverse(h);
  TBytes y = GHashReferenceMultiply(j0, hInverse);
  for (int i = 0; i < 16; ++i) y[i] ^= lengths[i];
  return GHashReferenceMultiply(y, hInverse);
}

TEST(AESGCM, CounterWrapsInItsLastFourBytes) {
  const TBytes key = RandomTestBytes(32, 35);
  const TBytes h = OpenSSLCrypt(EVP_aes_256_ecb(), key, {}, TBytes(16, 0), true);
  TBytes j0 = RandomTestBytes(16, 36);
  for (int i = 12; i < 16; ++i) j0[i] = 0xFF;
  j0[15] = 0xF5;  // the eleventh block after J0 uses counter 0
  const TBytes iv = VectorForCounterBlock(h, j0);
  const TBytes aad = RandomTestBytes(20, 37), plain = RandomTestBytes(16 * 40 + 7, 38);
  const TGcmResult expected = OpenSSLGcm(key, iv, aad, plain, 16);
  ForEachCodePath([&](const char* path) {
    const TGcmResult encoded = OursInParts(32, key, iv, aad, plain, {}, 16, true);
    EXPECT_EQ(ToHex(encoded.data), ToHex(expected.data)) << path;
    EXPECT_EQ(ToHex(encoded.tag), ToHex(expected.tag)) << path;
    // Split at block edges (a partial block would use up a counter) so that the wrap falls
    // inside a call's first group, at its first block and at its last.
    for (std::size_t cut : {16u * 3, 16u * 10, 16u * 11}) {
      const TGcmResult split = OursInParts(32, key, iv, aad, plain, {cut}, 16, true);
      EXPECT_EQ(ToHex(split.data), ToHex(expected.data)) << path << " cut " << cut;
    }
  });
}

}  // namespace
