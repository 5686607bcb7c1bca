#include <cryptopp/tea.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/TEACore.h"
#include "platform/ByteOrder.h"
#include "support/BlockOracle.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"

using namespace dec_algo;

namespace {

TBytes Ours(TEAVariant variant, const TBytes& key, int cycles, const TBytes& block, bool encrypt) {
  TEAKeySchedule s;
  TEAMakeSchedule(key.data(), s);
  TBytes out(8);
  (encrypt ? TEAEncryptBlock : TEADecryptBlock)(variant, s, cycles, block.data(), out.data());
  return out;
}

// The library reads words least significant byte first; the published vectors and Crypto++
// read them most significant byte first.
TBytes SwapWords(TBytes b) {
  for (std::size_t i = 0; i + 4 <= b.size(); i += 4)
    StoreLE32(b.data() + i, LoadBE32(b.data() + i));
  return b;
}

TEST(TEACore, XTEAPublishedVectors) {
  int count = 0;
  for (const auto& r : ReadTestVectors(kCryptoppTestVectors + "tea.txt")) {
    if (r.Text("Name") != "XTEA/ECB") continue;
    const int cycles = std::stoi(r.Text("Rounds"));
    const TBytes key = SwapWords(r.Bytes("Key")), plain = SwapWords(r.Bytes("Plaintext")),
                 cipher = SwapWords(r.Bytes("Ciphertext"));
    EXPECT_EQ(Ours(TEAVariant::XTEA, key, cycles, plain, true), cipher) << cycles;
    EXPECT_EQ(Ours(TEAVariant::XTEA, key, cycles, cipher, false), plain) << cycles;
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(TEACore, XTEAAgreesWithCryptopp) {
  for (int cycles : {16, 32, 33, 256}) {
    SCOPED_TRACE(cycles);
    ExpectSameBlockFunction(
        {16}, 8,
        [cycles](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(TEAVariant::XTEA, key, cycles, block, encrypt);
        },
        [cycles](const TBytes& key, const TBytes& block, bool encrypt) {
          const TBytes k = SwapWords(key), in = SwapWords(block);
          TBytes out(8);
          if (encrypt)
            CryptoPP::XTEA::Encryption(k.data(), k.size(), cycles)
                .ProcessBlock(in.data(), out.data());
          else
            CryptoPP::XTEA::Decryption(k.data(), k.size(), cycles)
                .ProcessBlock(in.data(), out.data());
          return SwapWords(out);
        },
        16);
  }
}

// The library's own two variants, written out from their defining equations.
std::pair<std::uint32_t, std::uint32_t> ReferenceEncrypt(TEAVariant variant,
                                                         const std::uint32_t k[4], int cycles,
                                                         std::uint32_t v0, std::uint32_t v1) {
  const std::uint32_t delta = 0x9E3779B9;
  std::uint32_t sum = 0;
  for (int i = 0; i < cycles; ++i) {
    if (variant == TEAVariant::TEA) {
      sum += delta;
      v0 += (((v1 ^ ((v1 << 4) + k[0])) + sum) ^ ((v1 >> 5) + k[1]));
      v1 += (((v0 ^ ((v0 << 4) + k[2])) + sum) ^ ((v0 >> 5) + k[3]));
    } else {
      v0 += (((v1 << 4) ^ (v1 >> 5)) + (v1 ^ sum) + k[sum & 3]);
      sum += delta;
      v1 += (((v0 << 4) ^ (v0 >> 5)) + (v0 ^ sum) + k[(sum >> 11) & 3]);
    }
  }
  return {v0, v1};
}

TEST(TEACore, LibraryVariantsFollowTheirEquations) {
  for (TEAVariant variant : {TEAVariant::TEA, TEAVariant::XTEA_DEC52})
    for (int cycles : {16, 17, 32, 256})
      for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const TBytes key = RandomTestBytes(16, seed), block = RandomTestBytes(8, seed + 99);
        std::uint32_t k[4];
        for (int i = 0; i < 4; ++i) k[i] = LoadLE32(key.data() + 4 * i);
        const auto [v0, v1] = ReferenceEncrypt(variant, k, cycles, LoadLE32(block.data()),
                                               LoadLE32(block.data() + 4));
        TBytes expected(8);
        StoreLE32(expected.data(), v0);
        StoreLE32(expected.data() + 4, v1);
        const TBytes encrypted = Ours(variant, key, cycles, block, true);
        ASSERT_EQ(encrypted, expected) << static_cast<int>(variant) << " " << cycles;
        ASSERT_EQ(Ours(variant, key, cycles, encrypted, false), block);
      }
}

}  // namespace
