/*
 * Checks TGHashKey on each code path against two independent sources: a bit-by-bit field
 * multiplication and the tags that OpenSSL computes for AES-256-GCM. A key is set once from the
 * hash subkey, then Absorb folds blocks into a 16-byte state that the caller owns and carries from
 * call to call. The tests compare that state after random runs of blocks, single products of
 * special elements, and messages divided between two calls.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>

#include "GHashReference.h"
#include "dec/cipher/DECGHash.h"
#include "support/CipherOracles.h"
#include "support/CodePaths.h"
#include "support/TestSupport.h"

namespace {

using TBlock = std::array<std::uint8_t, 16>;

// Copies exactly 16 bytes, so the argument must hold at least that many; anything after them is
// ignored.
TBlock ToBlock(const TBytes& bytes) {
  TBlock b;
  std::memcpy(b.data(), bytes.data(), 16);
  return b;
}

// GHASH by its recurrence, state = (state ^ block) * h, one block at a time. With no blocks the
// state comes back unchanged.
TBlock ReferenceAbsorb(TBlock state, const TBlock& h, const std::uint8_t* data,
                       std::size_t blocks) {
  for (std::size_t b = 0; b < blocks; ++b) {
    for (int j = 0; j < 16; ++j) state[j] ^= data[16 * b + j];
    state = ToBlock(GHashReferenceMultiply(state, h));
  }
  return state;
}

// AES-256 ECB of one block through OpenSSL.
TBlock OpenSslEncryptBlock(const TBytes& key, const TBlock& in) {
  return ToBlock(OpenSSLCrypt(EVP_aes_256_ecb(), key, {}, in, true));
}

TEST(GHash, MatchesBitSerialMultiplication) {
  ForEachCodePath([](const char* path) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      const TBlock h = ToBlock(RandomTestBytes(16, seed));
      const TBlock start = ToBlock(RandomTestBytes(16, seed + 1000));
      // The count runs from 1 to 40; 23, for example, is 16 + 4 + 3 blocks.
      const std::size_t blocks = seed;  // the 4- and 16-block groups and their tails
      const TBytes data = RandomTestBytes(16 * blocks, seed + 2000);
      TGHashKey key;
      key.SetKey(h.data());
      // A random start instead of zero shows that Absorb continues from the state it is given.
      TBlock state = start;
      key.Absorb(state.data(), data.data(), blocks);
      EXPECT_EQ(state, ReferenceAbsorb(start, h, data.data(), blocks)) << path << " seed " << seed;
    }
  });
}

TEST(GHash, EdgeElements) {
  ForEachCodePath([](const char* path) {
    TBlock one{}, top{}, ones;
    one[0] = 0x80;   // the field's 1
    top[15] = 0x01;  // x^127, whose products need the full reduction
    ones.fill(0xFF);
    for (const TBlock& h : {one, top, ones}) {
      TGHashKey key;
      key.SetKey(h.data());
      for (const TBlock& x : {one, top, ones}) {
        // From a zero state one block gives (0 ^ x) * h, so the result is the bare product.
        TBlock state{};
        key.Absorb(state.data(), x.data(), 1);
        EXPECT_EQ(state, ToBlock(GHashReferenceMultiply(x, h))) << path;
      }
    }
  });
}

TEST(GHash, SplitCallsEqualOneCall) {
  ForEachCodePath([](const char* path) {
    const TBytes data = RandomTestBytes(16 * 11, 7);
    TGHashKey key;
    key.SetKey(RandomTestBytes(16, 8).data());
    TBlock whole{};
    key.Absorb(whole.data(), data.data(), 11);
    // The cuts leave 10, 8, 7, 6 and 1 blocks for the second call, which must go on from the state
    // of the first.
    for (std::size_t cut : {1u, 3u, 4u, 5u, 10u}) {
      TBlock split{};
      key.Absorb(split.data(), data.data(), cut);
      key.Absorb(split.data(), data.data() + 16 * cut, 11 - cut);
      EXPECT_EQ(split, whole) << path << " cut " << cut;
    }
  });
}

// The tag of AES-256-GCM with a 12-byte vector is GHASH_H(AAD, C) XOR E_K(J0); GHASH takes
// the message in two calls cut at a point that moves with the seed.
TEST(GHash, ReproducesOpenSslGcmTags) {
  ForEachCodePath([](const char* path) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      const TBytes key = RandomTestBytes(32, seed);
      const TBytes iv = RandomTestBytes(12, seed + 100);
      const TBytes aad = RandomTestBytes(seed * 7 % 50, seed + 200);
      // Seed 1 gives 7 bytes of AAD and 37 of text; seed 12 gives 34 and 144, the one case where
      // the text fills whole blocks.
      const TBytes plain = RandomTestBytes(seed * 37 % 300, seed + 300);

      EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
      TBytes cipher(plain.size() + 16);
      TBlock tag{};
      int len = 0;
      EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), iv.data());
      // A null output pointer makes OpenSSL take the input as AAD, which has to come before the
      // text.
      EVP_EncryptUpdate(ctx, nullptr, &len, aad.data(), static_cast<int>(aad.size()));
      EVP_EncryptUpdate(ctx, cipher.data(), &len, plain.data(), static_cast<int>(plain.size()));
      EVP_EncryptFinal_ex(ctx, cipher.data() + len, &len);
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
      EVP_CIPHER_CTX_free(ctx);
      cipher.resize(plain.size());

      TBytes message;  // AAD and ciphertext zero-padded, then the length block
      auto appendPadded = [&message](const TBytes& part) {
        message.insert(message.end(), part.begin(), part.end());
        // The message is a whole number of blocks before each part, so rounding its total size
        // pads just that part: 16 + 37 = 53 bytes grow to 64.
        message.resize((message.size() + 15) / 16 * 16, 0);
      };
      appendPadded(aad);
      appendPadded(cipher);
      // Both lengths count bits, are big-endian and leave out the padding.
      for (std::uint64_t bits : {8 * aad.size(), 8 * cipher.size()})
        for (int i = 7; i >= 0; --i) message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));

      TGHashKey ghash;
      ghash.SetKey(OpenSslEncryptBlock(key, TBlock{}).data());
      TBlock s{};
      // The cut may be 0 or the full count, leaving one call empty. Seed 1 has 1 + 3 + 1 = 5
      // blocks and cuts at 5 % 6 = 5, so the second call gets none.
      const std::size_t blocks = message.size() / 16, cut = seed * 5 % (blocks + 1);
      ghash.Absorb(s.data(), message.data(), cut);
      ghash.Absorb(s.data(), message.data() + 16 * cut, blocks - cut);
      TBlock j0{};
      std::memcpy(j0.data(), iv.data(), 12);
      // For a 12-byte vector J0 is the vector followed by the 32-bit big-endian number 1.
      j0[15] = 1;
      const TBlock ekj0 = OpenSslEncryptBlock(key, j0);
      for (int i = 0; i < 16; ++i) s[i] ^= ekj0[i];
      EXPECT_EQ(s, tag) << path << " seed " << seed;
    }
  });
}

}  // namespace
