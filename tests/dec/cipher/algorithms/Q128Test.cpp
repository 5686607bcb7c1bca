/*
 * Checks Q128 against a reference that derives round keys while it encrypts, whereas the core
 * builds its schedule first. The lookup table is tested separately, since the reference reads the
 * same table and would not notice a wrong entry. The class tests then cover short keys and all
 * modes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "dec/cipher/algorithms/Q128.h"
#include "dec/cipher/algorithms/Q128Core.h"
#include "dec/cipher/algorithms/Q128Table.h"
#include "platform/ByteOrder.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// Q128 written out from its defining equations, one round key at a time.
void ReferenceEncrypt(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out) {
  // The mask keeps the low 10 bits, so the index stays within the table's 1024 entries.
  auto q = [](std::uint32_t x) { return kQ128Table[x & 0x3FF]; };
  std::uint32_t w[4], b[4];
  for (int i = 0; i < 4; ++i) w[i] = LoadLE32(key + 4 * i), b[i] = LoadLE32(in + 4 * i);
  // The key words advance 19 times, but the first three steps (n = 19, 18, 17) skip the data. That
  // leaves 16 data rounds.
  for (int n = 19; n >= 1; --n) {
    const std::uint32_t a = w[0];
    // The order matters: each word is looked up after its own update but before its rotation, and
    // w[0] is updated last from its already rotated value.
    w[1] = q(a) ^ w[1], w[0] = std::rotr(a, 10);
    w[2] = q(w[1]) ^ w[2], w[1] = std::rotr(w[1], 10);
    w[3] = q(w[2]) ^ w[3], w[2] = std::rotr(w[2], 10);
    w[0] = q(w[3]) ^ w[0], w[3] = std::rotr(w[3], 10);
    if (n > 16) continue;
    const std::uint32_t f = b[0];
    // The round key is added to the table value modulo 2^32 before the XOR. The data words follow
    // the same chain as the key words but rotate left instead of right.
    b[1] = (q(f) + w[0]) ^ b[1], b[0] = std::rotl(f, 10);
    b[2] = (q(b[1]) + w[1]) ^ b[2], b[1] = std::rotl(b[1], 10);
    b[3] = (q(b[2]) + w[2]) ^ b[3], b[2] = std::rotl(b[2], 10);
    b[0] = b[0] ^ (q(b[3]) + w[3]), b[3] = std::rotl(b[3], 10);
  }
  for (int i = 0; i < 4; ++i) StoreLE32(out + 4 * i, b[i]);
}

TEST(Q128Core, FollowsItsEquations) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const TBytes key = RandomTestBytes(16, seed), block = RandomTestBytes(16, seed + 321);
    Q128KeySchedule s;
    Q128MakeSchedule(key.data(), s);
    TBytes out(16), expected(16), back(16);
    Q128EncryptBlock(s, block.data(), out.data());
    ReferenceEncrypt(key.data(), block.data(), expected.data());
    ASSERT_EQ(out, expected) << seed;
    Q128DecryptBlock(s, out.data(), back.data());
    ASSERT_EQ(back, block) << seed;
  }
}

TEST(Q128Core, TableKeepsTheGivenEntriesAndIsDistinct) {
  const std::uint32_t given[8] = {0xD6D92632, 0x5E84404D, 0x4F341282, 0x71654B06,
                                  0xD48D6A0B, 0x245BECC4, 0xC8F84D80, 0x22C620C9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kQ128Table[i], given[i]);
  // Spot checks against floating-point cube roots of the primes, found by trial division.
  int index = 8;
  for (int n = 2; index < 1024; ++n) {
    bool prime = true;
    for (int d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
    if (!prime) continue;
    const long double root = std::cbrt(static_cast<long double>(n));
    // Scaling by 2^32 keeps the first 32 fraction bits. For the prime 2 the root is 1.2599..., so
    // entry 8 holds 0.2599... * 2^32, rounded down.
    const auto expected = static_cast<std::uint32_t>((root - std::floor(root)) * 4294967296.0L);
    // This selects 11 entries: the multiples of 97 from 97 to 970, and the last one.
    if (index % 97 == 0 || index == 1023) {
      EXPECT_EQ(kQ128Table[index], expected) << n;
    }
    ++index;
  }
  // Sorting a copy brings equal values side by side, so finding no adjacent pair proves that all
  // entries differ.
  std::vector<std::uint32_t> sorted(kQ128Table.begin(), kQ128Table.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace

namespace {

TEST(Q128Class, UsesTheZeroPaddedKey) {
  const TCipherContext ctx = TCipher_Q128::Context();
  EXPECT_EQ(ctx.KeySize, 16);
  EXPECT_EQ(ctx.BlockSize, 16);
  // Sixteen rounds of four 32-bit key words take 16 * 16 = 256 bytes.
  EXPECT_EQ(ctx.AdditionalBufferSize, 256);
  for (std::size_t length : KeyLengthsUpTo(16)) {
    const TBytes key = RandomTestBytes(length, 3), block = RandomTestBytes(16, 4);
    TBytes expected(16);
    ReferenceEncrypt(ZeroPadded(key, 16).data(), block.data(), expected.data());
    EXPECT_EQ(ClassBlock(&TCipher_Q128::ClassDesc, key, block, true), expected) << length;
  }
  ExpectRoundTripsInAllModes(&TCipher_Q128::ClassDesc);  // includes cmGCM
}

}  // namespace
