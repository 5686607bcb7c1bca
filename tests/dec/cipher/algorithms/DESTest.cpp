#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>

#include "dec/cipher/algorithms/DESCore.h"
#include "support/HexVectorFile.h"
#include "support/TestSupport.h"

using namespace dec_algo;

namespace {

DESKeySchedule Schedule(const std::uint8_t* key, bool decrypt) {
  DESKeySchedule s;
  DESMakeSchedule(key, decrypt, s);
  return s;
}

TBytes OpenSSLEde(const TBytes& key24, const TBytes& block, bool encrypt) {
  DES_key_schedule k1, k2, k3;
  DES_cblock c1, c2, c3;
  std::memcpy(c1, key24.data(), 8);
  std::memcpy(c2, key24.data() + 8, 8);
  std::memcpy(c3, key24.data() + 16, 8);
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
  ASSERT_EQ(f.size() % 3, 0u);
  ASSERT_GT(f.size(), 0u);
  for (std::size_t i = 0; i < f.size(); i += 3) {
    TBytes out(8);
    DESProcessBlock(Schedule(f[i].data(), false), f[i + 1].data(), out.data());
    EXPECT_EQ(out, f[i + 2]) << "vector " << i / 3;
    DESProcessBlock(Schedule(f[i].data(), true), out.data(), out.data());
    EXPECT_EQ(out, f[i + 1]) << "vector " << i / 3;
  }
}

TEST(DESCore, TripleAgreesWithOpenSSL) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const TBytes key = RandomTestBytes(24, seed), block = RandomTestBytes(8, seed + 1000);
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
