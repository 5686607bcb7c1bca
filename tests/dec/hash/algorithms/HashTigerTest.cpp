// Tiger: the compression function and the class against mhash and Crypto++, and its passes.
#include <gtest/gtest.h>
#include <mhash.h>

#include <algorithm>

#include "dec/hash/algorithms/HashTiger.h"
#include "dec/hash/algorithms/TigerCompress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Tests TigerTransform on its own and through THash_Tiger, with the number of passes as the
// varying part. CoreDigest supplies the starting state, blocks and padding around the bare
// transform. It is first checked against mhash and Crypto++ at three passes, and then itself
// serves as the reference for the class at higher counts.
TBytes CoreDigest(const TPieces& pieces, std::uint32_t passes) {
  std::uint64_t state[3] = {0x0123456789abcdefULL, 0xfedcba9876543210ULL, 0xf096a5b4c3b2e187ULL};
  TBlockFeed feed(64, [&](const std::uint8_t* block) { TigerTransform(state, block, passes); });
  feed.Add(pieces);
  // Tiger starts its padding with 0x01 where most hashes of this family use 0x80; the bit length
  // follows in little-endian order.
  feed.FinishWithLength64(0x01, false);
  TBytes digest(24);
  for (int i = 0; i < 3; ++i) StoreLE64(digest.data() + 8 * i, state[i]);
  return digest;
}

TEST(Tiger, ThreePassCompressionMatchesMhashAndCryptopp) {
  for (std::size_t n : DifferentialLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 2));
    const TPieces whole{data};
    const TBytes expected = CryptoppDigest("Tiger", whole);
    TBytes mhash = MhashDigest(MHASH_TIGER192, whole);  // mhash prints the words big-endian
    // Each 8-byte word is reversed by itself, so the order of the three words stays as it was.
    for (int i = 0; i < 3; ++i) std::reverse(mhash.begin() + 8 * i, mhash.begin() + 8 * i + 8);
    ASSERT_EQ(mhash, expected) << n;
    ASSERT_EQ(CoreDigest(whole, 3), expected) << n;
    ASSERT_EQ(CoreDigest(SplitRandomly(data, 11, 80), 3), expected) << n;
  }
}

TEST(Tiger, ClassMatchesCryptopp) {
  ExpectClassMatchesOracle(&THash_Tiger::ClassDesc,
                           [](TByteView data) { return CryptoppDigest("Tiger", {data}); });
}

TEST(Tiger, RoundsAreClampedIntoThreeToThirtyTwoPasses) {
  THash_Tiger tiger;
  // The count reads 0 until Init puts the default of 3 in its place.
  EXPECT_EQ(tiger.Rounds(), 0u);
  tiger.Init();
  EXPECT_EQ(tiger.Rounds(), 3u);
  EXPECT_EQ(tiger.PaddingByte(), 0x01);
  // Each pair holds the value set and the value reported. Here values out of range go to the
  // nearer bound: 2 gives 3, and 33 gives 32.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 3},   {2, 3},   {3, 3},    {4, 4},
                                                           {32, 32}, {33, 32}, {1000, 32}};
  for (const auto& [set, reported] : cases) {
    tiger.SetRounds(set);
    EXPECT_EQ(tiger.Rounds(), reported) << set;
  }
  EXPECT_EQ(tiger.GetMinRounds(), 3u);
  EXPECT_EQ(tiger.GetMaxRounds(), 32u);
}

TEST(Tiger, MorePassesRunTheReferenceLoop) {
  // Passes beyond three have no outside implementation; each one must change the digest,
  // and the class must run exactly the compression function it was given.
  const TBytes data = RandomTestBytes(200, 3);
  std::vector<TBytes> seen;
  for (std::uint32_t passes : {3u, 4u, 5u, 8u, 32u}) {
    const TBytes digest = ClassDigest(&THash_Tiger::ClassDesc, {data}, [passes](TDECHash& h) {
      dynamic_cast<THash_Tiger&>(h).SetRounds(passes);
    });
    // Equal digests show that the class passes its round count on to the transform unchanged.
    EXPECT_EQ(digest, CoreDigest({data}, passes)) << passes;
    // Rules out a count that is accepted but has no effect.
    for (const auto& other : seen) EXPECT_NE(digest, other) << passes;
    seen.push_back(digest);
  }
}

}  // namespace
