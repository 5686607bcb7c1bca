/*
 * Tests the raw AES engines below the cipher classes: key expansion, runs of independent blocks,
 * and the two chained modes. Each test runs once per code path and builds its keys inside that
 * run, so the engine is selected while the path is in force. Expected values come from published
 * vectors, from OpenSSL, or from a chain put together out of single-block encryptions. The chain
 * calls update a feedback block that the caller owns, which lets a message continue in a later
 * call.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "dec/cipher/algorithms/AES.h"
#include "support/CipherOracles.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

// An expanded key together with the engine picked when it was built. Both encryption and
// decryption use the one schedule.
struct TKey {
  // Must stay declared before rounds: members are initialised in order of declaration, and the
  // initialiser of rounds fills this array through AESExpandKey.
  alignas(16) std::uint8_t schedule[AESScheduleSize];
  int rounds;
  const TAESEngine* engine;
  explicit TKey(const TBytes& key)
      : rounds(AESExpandKey(AESSelectEngine(), key.data(), key.size(), schedule)),
        engine(&AESSelectEngine()) {}
  // Takes whole blocks; the count is size / 16, so spare bytes at the end would stay zero in the
  // result.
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

// The vector also selects the mode: an empty one means ECB, any other CBC. A key that is neither
// 16 nor 24 bytes long is treated as an AES-256 key.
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
      // The round count is the number of 32-bit key words plus 6, so 16, 24 and 32 bytes give 10,
      // 12 and 14.
      EXPECT_EQ(key.rounds, c.rounds);
      EXPECT_EQ(key.Encrypt(plain), FromHex(c.cipher)) << path << " " << c.key;
      EXPECT_EQ(key.Decrypt(FromHex(c.cipher)), plain) << path << " " << c.key;
    }
  });
}

// Every key size, block counts around the 8- and 4-wide groups, in place and not.
TEST(AESPrimitive, MatchesOpenSslEcb) {
  ForEachCodePath([](const char* path) {
    // The seed starts afresh on each path, so the paths all work on the same keys and data.
    std::uint32_t seed = 1;
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (std::size_t blocks : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 13u, 16u, 21u}) {
        const TBytes keyBytes = RandomTestBytes(keySize, ++seed);
        const TBytes data = RandomTestBytes(16 * blocks, ++seed);
        const TKey key(keyBytes);
        const TBytes expected = OpenSsl(keyBytes, data, true);
        EXPECT_EQ(key.Encrypt(data), expected) << path << " key " << keySize << " n " << blocks;
        // The random data is decrypted directly, without being encrypted first. Any block is valid
        // ciphertext, so this tests decryption apart from the engine's own encryption.
        EXPECT_EQ(key.Decrypt(data), OpenSsl(keyBytes, data, false))
            << path << " key " << keySize << " n " << blocks;
        // One buffer is now both source and destination, so an engine that stored a block before
        // loading everything it still needed from it would fail here.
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

        // The chain overwrites its feedback argument, so it gets a copy and iv stays intact for
        // the later runs.
        TBytes feedback = iv, out = data;
        key.engine->EncryptChain(key.schedule, key.rounds, feedback.data(), out.data(), out.data(),
                                 blocks, false);
        EXPECT_EQ(out, OpenSsl(keyBytes, data, true, iv)) << path << " n " << blocks;
        // CBC leaves the last ciphertext block as feedback. With no blocks the feedback must still
        // be the vector, and out.end() - 16 must not be formed.
        EXPECT_EQ(feedback, blocks ? TBytes(out.end() - 16, out.end()) : iv) << path;
        TBytes back = out, backFeedback = iv;
        key.engine->DecryptChain(key.schedule, key.rounds, backFeedback.data(), back.data(),
                                 back.data(), blocks, false);
        EXPECT_EQ(back, data) << path << " n " << blocks;
        // Decryption has to end with the same feedback as encryption, even though it overwrites
        // the ciphertext it takes that feedback from.
        EXPECT_EQ(backFeedback, feedback) << path;

        TBytes expected(data.size()), f = iv;
        for (std::size_t b = 0; b < blocks; ++b) {
          TBytes block(data.begin() + 16 * b, data.begin() + 16 * (b + 1));
          for (int i = 0; i < 16; ++i) block[i] ^= f[i];
          const TBytes c = key.Encrypt(block);
          std::copy(c.begin(), c.end(), expected.begin() + 16 * b);
          // Here the ciphertext is XORed into the feedback, where CBC would replace it. After two
          // blocks f is iv ^ c0 ^ c1, so each block depends on all the ciphertext before it.
          for (int i = 0; i < 16; ++i) f[i] ^= c[i];
        }
        feedback = iv;
        // This call reads from data and writes to out, whereas the CBC call above worked in place.
        // The final argument selects the accumulating chain.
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

// Random messages cut into random pieces, so that a call holds no block, one, a short
// batch or many batches, all in place; each direction of ECB and of the CBC chain against
// OpenSSL over the whole message. The first message holds every byte value, so every
// S-box entry is met in the first round of both directions.
TEST(AESPrimitive, SplitCallsMatchOpenSsl) {
  ForEachCodePath([](const char* path) {
    // Seeded inside the callback, so each path gets the same messages and the same cuts.
    std::mt19937 random(17);
    auto seed = [&random] { return static_cast<std::uint32_t>(random()); };
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (int trial = 0; trial < 10; ++trial) {
        TBytes data(256);
        std::iota(data.begin(), data.end(), std::uint8_t{0});
        // Later trials hold 0 to 69 blocks, so an empty message is possible.
        if (trial != 0) data = RandomTestBytes(16 * (random() % 70), seed());
        const std::size_t blocks = data.size() / 16;
        const TBytes keyBytes = RandomTestBytes(keySize, seed()), iv = RandomTestBytes(16, seed());
        const TKey key(keyBytes);
        // The two fixed ends and three random cuts make four pieces once sorted. Equal cuts give
        // an empty piece: with 16 blocks, cuts at 5, 5 and 12 yield pieces of 5, 0, 7 and 4
        // blocks.
        std::vector<std::size_t> cuts{0, blocks};
        for (int i = 0; i < 3; ++i) cuts.push_back(random() % (blocks + 1));
        std::sort(cuts.begin(), cuts.end());
        // Takes the bytes by value, so data stays unchanged for the next comparison, and hands
        // each piece over in message order, which the chain relies on.
        auto run = [&](TBytes bytes, auto&& piece) {
          for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            piece(bytes.data() + 16 * cuts[i], cuts[i + 1] - cuts[i]);
          return bytes;
        };
        auto ecb = [&](bool encrypt) {
          return [&key, encrypt](std::uint8_t* p, std::size_t n) {
            (encrypt ? key.engine->EncryptBlocks : key.engine->DecryptBlocks)(key.schedule,
                                                                              key.rounds, p, p, n);
          };
        };
        // Captures feedback by reference, so each piece starts from what the previous one left. A
        // copy would restart the chain at every cut.
        auto cbc = [&key](bool encrypt, TBytes& feedback) {
          return [&key, encrypt, &feedback](std::uint8_t* p, std::size_t n) {
            (encrypt ? key.engine->EncryptChain : key.engine->DecryptChain)(
                key.schedule, key.rounds, feedback.data(), p, p, n, false);
          };
        };
        const std::string where = std::string(path) + " key " + std::to_string(keySize) +
                                  " blocks " + std::to_string(blocks);
        EXPECT_EQ(run(data, ecb(true)), OpenSsl(keyBytes, data, true)) << where;
        EXPECT_EQ(run(data, ecb(false)), OpenSsl(keyBytes, data, false)) << where;
        TBytes feedback = iv;
        EXPECT_EQ(run(data, cbc(true, feedback)), OpenSsl(keyBytes, data, true, iv)) << where;
        // The encrypting run left its last ciphertext block here; decryption has to begin again
        // from the vector.
        feedback = iv;
        // As with ECB above, the random data itself serves as ciphertext, so an encryption fault
        // cannot hide one in decryption.
        EXPECT_EQ(run(data, cbc(false, feedback)), OpenSsl(keyBytes, data, false, iv)) << where;
      }
    }
  });
}

}  // namespace
