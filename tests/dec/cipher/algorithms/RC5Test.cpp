#include <cryptopp/rc5.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/RC5Core.h"
#include "support/BlockOracle.h"
#include "support/HexVectorFile.h"

using namespace dec_algo;

namespace {

TBytes Ours(const TBytes& key, int rounds, const TBytes& block, bool encrypt) {
  auto s = std::make_unique<RC5KeySchedule>();
  RC5MakeSchedule(key.data(), static_cast<int>(key.size()), rounds, *s);
  TBytes out(8);
  (encrypt ? RC5EncryptBlock : RC5DecryptBlock)(*s, rounds, block.data(), out.data());
  return out;
}

TEST(RC5Core, PublishedVectors) {
  // Rivest's RC5-32/12/16 examples: key, plaintext, ciphertext.
  const auto f = ReadHexFields(kCryptoppTestData + "rc5val.dat");
  ASSERT_EQ(f.size() % 3, 0u);
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    EXPECT_EQ(Ours(f[i], 12, f[i + 1], true), f[i + 2]) << i / 3;
    EXPECT_EQ(Ours(f[i], 12, f[i + 2], false), f[i + 1]) << i / 3;
  }
}

TEST(RC5Core, AgreesWithCryptopp) {
  for (int rounds : {1, 12, 16, 17, 100, 255, 256}) {  // Crypto++ refuses 0 rounds
    SCOPED_TRACE(rounds);
    ExpectSameBlockFunction(
        {0, 1, 7, 16, 33, 128, 255}, 8,
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          return Ours(key, rounds, block, encrypt);
        },
        [rounds](const TBytes& key, const TBytes& block, bool encrypt) {
          TBytes out(8);
          if (encrypt)
            CryptoPP::RC5::Encryption(key.data(), key.size(), rounds)
                .ProcessBlock(block.data(), out.data());
          else
            CryptoPP::RC5::Decryption(key.data(), key.size(), rounds)
                .ProcessBlock(block.data(), out.data());
          return out;
        },
        3);
  }
}

}  // namespace
