/*
 * Tests the Rijndael and AES classes for their context values, parent links, published vectors,
 * key padding and chaining modes. RunCipher drives one message through a fresh cipher object, and
 * OpenSSL supplies the references. Where a mode has no direct OpenSSL counterpart, the expected
 * bytes are built by hand from single ECB blocks. The vector and chaining tests repeat on each
 * code path, so the implementations behind them have to agree.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "dec/cipher/algorithms/Rijndael.h"
#include "support/CipherOracles.h"
#include "support/CodePaths.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

TBytes Concat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// OpenSSL names its ciphers by key size in bits, so a 16-byte key with "cbc" looks up
// "aes-128-cbc".
const EVP_CIPHER* OpenSslAes(std::size_t keySize, const char* mode) {
  return EVP_get_cipherbyname(("aes-" + std::to_string(8 * keySize) + "-" + mode).c_str());
}

// A new cipher per call means no feedback or schedule carries over between checks. The output has
// the length of the input, since these modes add no padding. The optional rounds value is read
// after Init, because the key length decides it.
template <typename TCipher>
TBytes RunCipher(TCipherMode mode, const TBytes& key, const TBytes& iv, const TBytes& in,
                 bool encrypt, std::int32_t* rounds = nullptr) {
  TCipher cipher;
  cipher.SetMode(mode);
  cipher.Init(key.data(), static_cast<std::int32_t>(key.size()), iv.data(),
              static_cast<std::int32_t>(iv.size()), 0xFF, pmNone);
  TBytes out(in.size());
  if (encrypt)
    cipher.Encode(in.data(), out.data(), static_cast<std::int32_t>(in.size()));
  else
    cipher.Decode(in.data(), out.data(), static_cast<std::int32_t>(in.size()));
  if (rounds) *rounds = cipher.Rounds();
  return out;
}

TEST(Rijndael, Contexts) {
  struct Case {
    TCipherContext context;
    std::int32_t keySize;
  };
  for (const Case& c : {Case{TCipher_Rijndael::Context(), 32}, Case{TCipher_AES::Context(), 32},
                        Case{TCipher_AES128::Context(), 16}, Case{TCipher_AES192::Context(), 24},
                        Case{TCipher_AES256::Context(), 32}}) {
    EXPECT_EQ(c.context.KeySize, c.keySize);
    EXPECT_EQ(c.context.BlockSize, 16);
    EXPECT_EQ(c.context.BufferSize, 16);
    EXPECT_EQ(c.context.AdditionalBufferSize, 480);
    EXPECT_FALSE(c.context.NeedsAdditionalBufferBackup);
    // The limits of 1 say nothing about the rounds that run: Rounds() reports 10, 12 or 14 in the
    // tests below.
    EXPECT_EQ(c.context.MinRounds, 1);
    EXPECT_EQ(c.context.MaxRounds, 1);
    EXPECT_EQ(c.context.CipherType, CipherTypeOf({ctBlock, ctSymmetric}));
  }
  EXPECT_EQ(TCipher_AES128::ClassDesc.Parent, &TCipher_AES::ClassDesc);
  EXPECT_EQ(TCipher_AES::ClassDesc.Parent, &TCipher_Rijndael::ClassDesc);
  // Lookup by name finds the sized class, but the base class TCipher_Rijndael is not registered,
  // so asking for it throws even though its descriptor can be used directly.
  EXPECT_EQ(TDECCipher::ClassByName("TCipher_AES192"), &TCipher_AES192::ClassDesc);
  EXPECT_THROW(TDECCipher::ClassByName("TCipher_Rijndael"), EDECClassNotRegisteredException);
}

// FIPS 197 Appendix C, and SP 800-38A F.1 (ECB) and F.2 (CBC), through every class that
// accepts the key, in both directions.
TEST(Rijndael, PublishedVectorsInEcbAndCbc) {
  const TBytes fipsPlain = FromHex("00112233445566778899aabbccddeeff");
  const TBytes spPlain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const TBytes spIv = FromHex("000102030405060708090a0b0c0d0e0f");
  struct Case {
    const char *fipsKey, *fipsCipher, *spKey, *spEcb, *spCbc;
    std::int32_t rounds;
  };
  const Case cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a",
       "2b7e151628aed2a6abf7158809cf4f3c",
       "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
       "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4",
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
       "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7",
       10},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191",
       "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
       "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e",
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
       "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd",
       12},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "8ea2b7ca516745bfeafc49904b496089",
       "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
       "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
       "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b",
       14},
  };
  ForEachCodePath([&](const char* path) {
    for (const Case& c : cases) {
      // The cipher class arrives as the type of an empty tag object, which lets one generic lambda
      // serve all the classes without constructing a cipher just to name its type.
      auto check = [&](auto tag, const char* name) {
        using TCipher = typename decltype(tag)::type;
        std::int32_t rounds = 0;
        const TBytes fipsKey = FromHex(c.fipsKey), spKey = FromHex(c.spKey);
        EXPECT_EQ(RunCipher<TCipher>(cmECBx, fipsKey, {}, fipsPlain, true, &rounds),
                  FromHex(c.fipsCipher))
            << path << " " << name;
        EXPECT_EQ(rounds, c.rounds) << name;
        EXPECT_EQ(RunCipher<TCipher>(cmECBx, fipsKey, {}, FromHex(c.fipsCipher), false), fipsPlain)
            << path << " " << name;
        EXPECT_EQ(RunCipher<TCipher>(cmECBx, spKey, {}, spPlain, true), FromHex(c.spEcb))
            << path << " " << name;
        EXPECT_EQ(RunCipher<TCipher>(cmECBx, spKey, {}, FromHex(c.spEcb), false), spPlain)
            << path << " " << name;
        // The message is four blocks long, so from the second block on the result also depends on
        // the ciphertext block before it.
        EXPECT_EQ(RunCipher<TCipher>(cmCBCx, spKey, spIv, spPlain, true), FromHex(c.spCbc))
            << path << " " << name;
        EXPECT_EQ(RunCipher<TCipher>(cmCBCx, spKey, spIv, FromHex(c.spCbc), false), spPlain)
            << path << " " << name;
      };
      // These two classes take all three key sizes. The sized classes below run only on the case
      // with their own key length, picked out by its round count.
      check(std::type_identity<TCipher_AES>{}, "TCipher_AES");
      check(std::type_identity<TCipher_Rijndael>{}, "TCipher_Rijndael");
      if (c.rounds == 10) check(std::type_identity<TCipher_AES128>{}, "TCipher_AES128");
      if (c.rounds == 12) check(std::type_identity<TCipher_AES192>{}, "TCipher_AES192");
      if (c.rounds == 14) check(std::type_identity<TCipher_AES256>{}, "TCipher_AES256");
    }
  });
}

// A short key is zero-padded to the next AES key size, which also sets the rounds; the
// pointer form of Init lets even an empty key through.
TEST(Rijndael, KeyPaddingAndRounds) {
  struct Case {
    std::size_t given, padded;
    std::int32_t rounds;
  };
  // The lengths sit on both sides of each step: 16 bytes stay AES-128 with 10 rounds, while 17 are
  // padded to 24 and run 12, and 25 are padded to 32 and run 14.
  for (const Case c : {Case{0, 16, 10}, Case{1, 16, 10}, Case{16, 16, 10}, Case{17, 24, 12},
                       Case{20, 24, 12}, Case{24, 24, 12}, Case{25, 32, 14}, Case{32, 32, 14}}) {
    const TBytes key = RandomTestBytes(c.given, static_cast<std::uint32_t>(c.given));
    TBytes padded = key;
    padded.resize(c.padded, 0);
    const TBytes data = RandomTestBytes(64, 3);
    std::int32_t rounds = 0;
    EXPECT_EQ(RunCipher<TCipher_AES>(cmECBx, key, {}, data, true, &rounds),
              OpenSSLCrypt(OpenSslAes(c.padded, "ecb"), padded, {}, data, true))
        << c.given;
    EXPECT_EQ(rounds, c.rounds) << c.given;
  }
  // A 24-byte key suits TCipher_AES but is over the 16-byte limit of this class, which has to
  // reject it rather than cut it short.
  TCipher_AES128 aes128;
  ExpectError<EDECCipherException>(
      [&] { aes128.Init(RandomTestBytes(24, 1), TBytes{}, 0xFF, pmNone); },
      "Keymaterial is too large for use (Security Issue)");
}

// The chained CBCx and CTSx encoders and the wide decoders against references built from
// OpenSSL, for lengths with and without a final partial block and for input split across
// calls.
TEST(Rijndael, ChainingModesMatchReferences) {
  ForEachCodePath([](const char* path) {
    // The seed restarts for each code path, so all paths see the same data, and it advances for
    // each buffer, so key, vector and plaintext differ.
    std::uint32_t seed = 900;
    for (std::size_t keySize : {16u, 24u, 32u}) {
      for (std::size_t size : {0u, 5u, 16u, 20u, 48u, 160u, 173u, 1024u}) {
        const TBytes key = RandomTestBytes(keySize, ++seed);
        const TBytes iv = RandomTestBytes(16, ++seed);
        const TBytes plain = RandomTestBytes(size, ++seed);
        // The whole blocks and the rest are encrypted by different rules. A size of 173 gives 160
        // bytes in ten blocks and a tail of 13, and a size of 5 gives no block at all.
        const std::size_t whole = size / 16 * 16;
        const TBytes head(plain.begin(), plain.begin() + whole),
            tail(plain.begin() + whole, plain.end());
        const EVP_CIPHER* ecb = OpenSslAes(keySize, "ecb");

        // CBCx: CBC over the whole blocks, then CFB8 from the last ciphertext block.
        const TBytes cbcHead = OpenSSLCrypt(OpenSslAes(keySize, "cbc"), key, iv, head, true);
        // With no whole block there is no ciphertext to continue from, so the tail starts from the
        // initial vector itself.
        const TBytes cbcIv = whole ? TBytes(cbcHead.end() - 16, cbcHead.end()) : iv;
        const TBytes cbc =
            Concat(cbcHead, OpenSSLCrypt(OpenSslAes(keySize, "cfb8"), key, cbcIv, tail, true));
        EXPECT_EQ(RunCipher<TCipher_AES>(cmCBCx, key, iv, plain, true), cbc) << path << " " << size;
        EXPECT_EQ(RunCipher<TCipher_AES>(cmCBCx, key, iv, cbc, false), plain)
            << path << " " << size;

        // CTSx: C_i = E(M_i ^ F), F ^= C_i; the tail in CFS8 (F[15] ^= ciphertext byte).
        TBytes cts, f = iv;
        // The feedback f goes into the block before encryption and takes in the ciphertext
        // afterwards. It therefore gathers all earlier ciphertext blocks on top of the vector,
        // where CBC would keep only the last one.
        for (std::size_t b = 0; b < whole; b += 16) {
          TBytes block(plain.begin() + b, plain.begin() + b + 16);
          for (int i = 0; i < 16; ++i) block[i] ^= f[i];
          const TBytes c = OpenSSLCrypt(ecb, key, {}, block, true);
          for (int i = 0; i < 16; ++i) f[i] ^= c[i];
          cts = Concat(cts, c);
        }
        // Each tail byte is masked with the first byte of the encrypted register, and the register
        // then moves up by one byte.
        for (std::uint8_t m : tail) {
          const TBytes w = OpenSSLCrypt(ecb, key, {}, f, true);
          const std::uint8_t c = m ^ w[0];
          // The last byte is saved before the shift because it is used twice: unchanged it moves
          // to position 14, and XORed with the ciphertext byte it fills position 15.
          const std::uint8_t last = f[15];
          f.erase(f.begin());
          f.push_back(last ^ c);
          cts.push_back(c);
        }
        EXPECT_EQ(RunCipher<TCipher_AES>(cmCTSx, key, iv, plain, true), cts) << path << " " << size;
        EXPECT_EQ(RunCipher<TCipher_AES>(cmCTSx, key, iv, cts, false), plain)
            << path << " " << size;

        // Whole blocks split across two calls chain on; decoding in place agrees.
        for (TCipherMode mode : {cmCBCx, cmCTSx}) {
          const TBytes& expected = mode == cmCBCx ? cbc : cts;
          TCipher_AES cipher;
          cipher.SetMode(mode);
          cipher.Init(key, iv, 0xFF, pmNone);
          TBytes out(size);
          // The first call has to end on a block boundary, as a partial block is handled as the
          // tail of the message. A size of 173 splits into 16 and 157. With fewer than two whole
          // blocks the first call gets no bytes, which must leave the chaining unchanged.
          const std::size_t cut = whole >= 32 ? 16 : 0;
          cipher.Encode(plain.data(), out.data(), static_cast<std::int32_t>(cut));
          cipher.Encode(plain.data() + cut, out.data() + cut,
                        static_cast<std::int32_t>(size - cut));
          EXPECT_EQ(out, expected) << path << " " << size;
          // Done closes the encoded message, so that Decode begins again from the initial vector
          // instead of from the last feedback.
          cipher.Done();
          // Here each ciphertext block is overwritten by its plaintext while the next block still
          // needs it for the feedback, so the decoder has to keep a copy.
          cipher.Decode(out.data(), out.data(), static_cast<std::int32_t>(size));
          EXPECT_EQ(out, plain) << path << " " << size;
        }
      }
    }
  });
}

}  // namespace
