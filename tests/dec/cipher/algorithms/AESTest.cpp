#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "dec/cipher/algorithms/AES.h"
#include "support/CipherOracles.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

struct TKey {
  alignas(16) std::uint8_t schedule[AESScheduleSize];
  int rounds;
  const TAESEngine* engine;
  explicit TKey(const TBytes& key)
      : rounds(AESExpandKey(AESSelectEngine(), key.data(), key.size(), schedule)),
        engine(&AESSelectEngine()) {}
  TBytes Encrypt(const TBytes& in) const {
    TBytes out(in.size());
    engine->EncryptBlocks(schedule, rounds, in.data(), out.data(), in.size() / 16);
    return out;
  }
  TBytes Decrypt(const TBytes& in) const {
    TBytes out(in.size());
    engine->DecryptBlocks(schedule, rounds, in.data(), out.data(), in.size() / 16);
    return out;
  }
};

TBytes OpenSsl(const TBytes& key, const TBytes& in, bool encrypt, const TBytes& cbcIv = {}) {
  const bool cbc = !cbcIv.empty();
  const EVP_CIPHER* cipher = key.size() == 16   ? (cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb())
                             : key.size() == 24 ? (cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb())
                                                : (cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb());
  return OpenSSLCrypt(cipher, key, cbcIv, in, encrypt);
}

// FIPS 197, Appendix C.
TEST(AESPrimitive, Fips197KnownAnswers) {
  struct Case {
    const char *key, *cipher;
    int rounds;
  };
  const Case cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "8ea2b7ca516745bfeafc49904b496089", 14},
  };
  const TBytes plain = FromHex("00112233445566778899aabbccddeeff");
  ForEachCodePath([&](const char* path) {
    for (const Case& c : cases) {
      const TKey key(FromHex(c.key));
      EXPECT_EQ(key.rounds, c.rounds);
      EXPECT_EQ(key.Encrypt(plain), FromHex(c.cipher)) << path << " " << c.key;
      EXPECT_EQ(key.Decrypt(FromHex(c.cipher)), plain) << path << " " << c.key;
    }
  });
}

// Every key size, block counts around the 8- and 4-wide groups, in place and not.
TEST(AESPrimitive, MatchesOpenSslEcb) {
  ForEachCodePath([](const char* path) {
    std::uint32_t seed = 1;
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (std::size_t blocks : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 13u, 16u, 21u}) {
        const TBytes keyBytes = RandomTestBytes(keySize, ++seed);
        const TBytes data = RandomTestBytes(16 * blocks, ++seed);
        const TKey key(keyBytes);
        const TBytes expected = OpenSsl(keyBytes, data, true);
        EXPECT_EQ(key.Encrypt(data), expected) << path << " key " << keySize << " n " << blocks;
        EXPECT_EQ(key.Decrypt(data), OpenSsl(keyBytes, data, false))
            << path << " key " << keySize << " n " << blocks;
        TBytes inPlace = data;
        key.engine->EncryptBlocks(key.schedule, key.rounds, inPlace.data(), inPlace.data(), blocks);
        EXPECT_EQ(inPlace, expected) << path;
        key.engine->DecryptBlocks(key.schedule, key.rounds, inPlace.data(), inPlace.data(), blocks);
        EXPECT_EQ(inPlace, data) << path;
      }
    }
  });
}

// CBC chaining against OpenSSL; the accumulating chain against its definition built from
// single-block encryptions; the decrypting chains (in place) invert both.
TEST(AESPrimitive, ChainedEncryption) {
  ForEachCodePath([](const char* path) {
    std::uint32_t seed = 500;
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (std::size_t blocks : {0u, 1u, 2u, 8u, 9u, 17u}) {
        const TBytes keyBytes = RandomTestBytes(keySize, ++seed);
        const TBytes iv = RandomTestBytes(16, ++seed);
        const TBytes data = RandomTestBytes(16 * blocks, ++seed);
        const TKey key(keyBytes);

        TBytes feedback = iv, out = data;
        key.engine->EncryptChain(key.schedule, key.rounds, feedback.data(), out.data(), out.data(),
                                 blocks, false);
        EXPECT_EQ(out, OpenSsl(keyBytes, data, true, iv)) << path << " n " << blocks;
        EXPECT_EQ(feedback, blocks ? TBytes(out.end() - 16, out.end()) : iv) << path;
        TBytes back = out, backFeedback = iv;
        key.engine->DecryptChain(key.schedule, key.rounds, backFeedback.data(), back.data(),
                                 back.data(), blocks, false);
        EXPECT_EQ(back, data) << path << " n " << blocks;
        EXPECT_EQ(backFeedback, feedback) << path;

        TBytes expected(data.size()), f = iv;
        for (std::size_t b = 0; b < blocks; ++b) {
          TBytes block(data.begin() + 16 * b, data.begin() + 16 * (b + 1));
          for (int i = 0; i < 16; ++i) block[i] ^= f[i];
          const TBytes c = key.Encrypt(block);
          std::copy(c.begin(), c.end(), expected.begin() + 16 * b);
          for (int i = 0; i < 16; ++i) f[i] ^= c[i];
        }
        feedback = iv;
        key.engine->EncryptChain(key.schedule, key.rounds, feedback.data(), data.data(), out.data(),
                                 blocks, true);
        EXPECT_EQ(out, expected) << path << " n " << blocks;
        EXPECT_EQ(feedback, f) << path;
        back = out;
        backFeedback = iv;
        key.engine->DecryptChain(key.schedule, key.rounds, backFeedback.data(), back.data(),
                                 back.data(), blocks, true);
        EXPECT_EQ(back, data) << path << " n " << blocks;
        EXPECT_EQ(backFeedback, f) << path;
      }
    }
  });
}

}  // namespace
