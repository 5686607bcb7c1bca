// Tiger: the compression function and the class against mhash and Crypto++, and its passes.
#include <gtest/gtest.h>

#include <mhash.h>

#include <algorithm>

#include "dec/hash/algorithms/TigerCompress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

TBytes CoreDigest(const TPieces& pieces, std::uint32_t passes) {
  std::uint64_t state[3] = {0x0123456789abcdefULL, 0xfedcba9876543210ULL, 0xf096a5b4c3b2e187ULL};
  TBlockFeed feed(64, [&](const std::uint8_t* block) { TigerTransform(state, block, passes); });
  feed.Add(pieces);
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
    for (int i = 0; i < 3; ++i) std::reverse(mhash.begin() + 8 * i, mhash.begin() + 8 * i + 8);
    ASSERT_EQ(mhash, expected) << n;
    ASSERT_EQ(CoreDigest(whole, 3), expected) << n;
    ASSERT_EQ(CoreDigest(SplitRandomly(data, 11, 80), 3), expected) << n;
  }
}

}  // namespace
