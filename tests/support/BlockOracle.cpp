/*
 * Draws keys and blocks from consecutive seeds and compares two block functions on them.
 */
#include "support/BlockOracle.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

void ExpectSameBlockFunction(const std::vector<std::size_t>& keyLengths, std::size_t blockSize,
                             const BlockFunction& ours, const BlockFunction& oracle,
                             int keysPerLength) {
  std::uint32_t seed = 0x5eed;
  for (std::size_t length : keyLengths)
    for (int k = 0; k < keysPerLength; ++k) {
      const TBytes key = RandomTestBytes(length, ++seed);
      const TBytes block = RandomTestBytes(blockSize, ++seed);
      const TBytes encrypted = ours(key, block, true);
      ASSERT_EQ(encrypted, oracle(key, block, true)) << "encrypt, key length " << length;
      // Decryption runs on the plain random block too, so the two are compared on input that
      // neither produced by encrypting. A failed ASSERT leaves this function but not its caller.
      ASSERT_EQ(ours(key, block, false), oracle(key, block, false))
          << "decrypt, key length " << length;
      ASSERT_EQ(ours(key, encrypted, false), block) << "round trip, key length " << length;
    }
}
