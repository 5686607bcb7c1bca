// MD2: the compression function and the class against Crypto++ and mhash.
#include <gtest/gtest.h>
#include <mhash.h>

#include "dec/hash/algorithms/HashMD2.h"
#include "dec/hash/algorithms/MD2Compress.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// The digest is the first 16 bytes of the state, valid once MD2Finish has absorbed the pending
// bytes.
TBytes CoreDigest(const TPieces& pieces) {
  std::uint8_t state[MD2StateSize] = {};
  TBlockFeed feed(MD2BlockSize, [&](const std::uint8_t* block) { MD2Transform(state, block); });
  feed.Add(pieces);
  MD2Finish(state, feed.Buffer(), feed.Index());
  return TBytes(state, state + 16);
}

TEST(MD2, CompressionMatchesCryptoppAndMhash) {
  for (std::size_t n : DifferentialLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 7));
    const TBytes expected = CryptoppDigest("MD2", {data});
    // The two oracles are compared first, so a disagreement between them is not mistaken for an
    // error in the code under test.
    ASSERT_EQ(MhashDigest(MHASH_MD2, {data}), expected) << n;
    ASSERT_EQ(CoreDigest({data}), expected) << n;
    ASSERT_EQ(CoreDigest(SplitRandomly(data, 23, 40)), expected) << n;
  }
}

TEST(MD2, ClassMatchesCryptopp) {
  ExpectClassMatchesOracle(&THash_MD2::ClassDesc,
                           [](TByteView data) { return CryptoppDigest("MD2", {data}); });
}

// MD2 pads with the number of missing bytes as the value. Of 37 bytes, 5 remain after two 16-byte
// blocks, so 11 bytes of value 11 follow, and the configurable padding byte has no place in it.
TEST(MD2, FinishingIgnoresThePaddingByte) {
  const TBytes data = RandomTestBytes(37, 1);
  const TBytes plain = ClassDigest(&THash_MD2::ClassDesc, {data});
  EXPECT_EQ(ClassDigest(&THash_MD2::ClassDesc, {data}, [](TDECHash& h) { h.SetPaddingByte(0x55); }),
            plain);
}

}  // namespace
