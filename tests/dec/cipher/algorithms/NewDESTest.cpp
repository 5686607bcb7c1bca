/*
 * Checks NewDES against a reference written directly from the published round structure. The
 * core's schedules, one per direction, are compared with that reference and with a hand-listed
 * decryption key order. The class is then tested with short keys and in all modes.
 */
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/NewDES.h"
#include "dec/cipher/algorithms/NewDESCore.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"
using namespace dec_algo;

namespace {

// NewDES as Scott publishes it: eight rounds of two half rounds over the key bytes taken
// cyclically, then a final half round; decryption runs the half rounds backwards.
void Reference(const std::uint8_t* key, std::uint8_t* b, bool encrypt) {
  auto f = [](std::uint8_t x) { return kNewDESRotor[x]; };
  // A block uses 8 * 7 + 4 = 60 key bytes, which is exactly four passes over the 15-byte key.
  auto k = [key](int i) { return key[i % 15]; };
  auto a = [&](int j) {
    b[4] ^= f(b[0] ^ k(j)), b[5] ^= f(b[1] ^ k(j + 1)), b[6] ^= f(b[2] ^ k(j + 2)),
        b[7] ^= f(b[3] ^ k(j + 3));
  };
  // Each half round changes one half of the block using only the other half, except for the
  // chained keyless step on b[2], which also reads the unchanged half. Running the same XORs again
  // therefore undoes it.
  auto bb = [&](int j) {
    b[1] ^= f(b[4] ^ k(j)), b[2] ^= f(b[4] ^ b[5]), b[3] ^= f(b[6] ^ k(j + 1)),
        b[0] ^= f(b[7] ^ k(j + 2));
  };
  if (encrypt) {
    for (int r = 0; r < 8; ++r) a(7 * r), bb(7 * r + 4);
    a(56);
  } else {
    a(56);
    // Within a round bb must come before a, the reverse of encryption, while the key offsets stay
    // the same.
    for (int r = 7; r >= 0; --r) bb(7 * r + 4), a(7 * r);
  }
}

TEST(NewDESCore, FollowsThePublication) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const TBytes key = RandomTestBytes(15, seed), block = RandomTestBytes(8, seed + 500);
    NewDESKeySchedule s;
    NewDESMakeSchedule(key.data(), s);
    TBytes expected = block, out(8), back(8);
    Reference(key.data(), expected.data(), true);
    NewDESProcessBlock(s.Encrypt, block.data(), out.data());
    ASSERT_EQ(out, expected) << seed;
    NewDESProcessBlock(s.Decrypt, out.data(), back.data());
    ASSERT_EQ(back, block) << seed;
    // At this point out still holds the ciphertext, so the reference decrypts it in place.
    Reference(key.data(), out.data(), false);
    ASSERT_EQ(out, block) << seed;
  }
}

TEST(NewDESCore, DecryptionKeyOrder) {
  // The regrouped key order of the publication's decryption: 11 12 13 14, 8 9 10, 4 5 6 7,
  // 1 2 3, 12 13 14 0, ...
  std::uint8_t key[15];
  // Each key byte equals its own index, so the schedule can be read as a list of key positions.
  for (int i = 0; i < 15; ++i) key[i] = static_cast<std::uint8_t>(i);
  NewDESKeySchedule s;
  NewDESMakeSchedule(key, s);
  const TBytes start(s.Decrypt, s.Decrypt + 18);
  // The order follows the reversed half rounds: offset 56 gives 56 mod 15 = 11 up to 14, offset 53
  // gives 8 to 10, 49 gives 4 to 7, 46 gives 1 to 3, and 42 gives 12, 13, 14, 0.
  EXPECT_EQ(start, (TBytes{11, 12, 13, 14, 8, 9, 10, 4, 5, 6, 7, 1, 2, 3, 12, 13, 14, 0}));
}

}  // namespace

namespace {

TEST(NewDESClass, UsesTheZeroPaddedKey) {
  const TCipherContext ctx = TCipher_NewDES::Context();
  EXPECT_EQ(ctx.KeySize, 15);
  // That is 60 key bytes for each of the two directions.
  EXPECT_EQ(ctx.AdditionalBufferSize, 120);
  EXPECT_TRUE(ctx.NeedsAdditionalBufferBackup);
  for (std::size_t length : KeyLengthsUpTo(15)) {
    const TBytes key = RandomTestBytes(length, 3), block = RandomTestBytes(8, 4);
    TBytes expected = block;
    Reference(ZeroPadded(key, 15).data(), expected.data(), true);
    EXPECT_EQ(ClassBlock(&TCipher_NewDES::ClassDesc, key, block, true), expected) << length;
  }
  ExpectRoundTripsInAllModes(&TCipher_NewDES::ClassDesc);
}

}  // namespace
