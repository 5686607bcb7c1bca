// Panama: the push/pull module and the class against Crypto++.
#include <gtest/gtest.h>

#include "dec/hash/algorithms/HashPanama.h"
#include "dec/hash/algorithms/PanamaCompress.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// The state must be reset before the first push. Whole 32-byte blocks are pushed as they fill, and
// PanamaFinish takes the pending bytes with the padding byte 0x01 and writes the digest.
TBytes CoreDigest(const TPieces& pieces) {
  TPanamaState s;
  PanamaReset(s);
  TBlockFeed feed(32, [&](const std::uint8_t* block) { PanamaPush(s, block); });
  feed.Add(pieces);
  TBytes digest(32);
  PanamaFinish(s, feed.Buffer(), feed.Index(), 0x01, digest.data());
  return digest;
}

TEST(Panama, ModuleMatchesCryptopp) {
  for (std::size_t n : DifferentialLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 4));
    const TBytes expected = CryptoppDigest("Panama", {data});
    ASSERT_EQ(CoreDigest({data}), expected) << n;
    ASSERT_EQ(CoreDigest(SplitRandomly(data, 13, 50)), expected) << n;
  }
}

TEST(Panama, ClassMatchesCryptopp) {
  ExpectClassMatchesOracle(&THash_Panama::ClassDesc,
                           [](TByteView data) { return CryptoppDigest("Panama", {data}); });
}

// One object hashes the same data twice, so state left over from the first message would show up
// in the second digest. The Crypto++ comparison rules out that both runs agree on a wrong value.
TEST(Panama, ANewMessageStartsFromAClearedState) {
  THash_Panama panama;
  const TBytes data = RandomTestBytes(100, 4);
  const TBytes first = panama.CalcBytes(data);
  EXPECT_EQ(panama.CalcBytes(data), first);
  EXPECT_EQ(first, CryptoppDigest("Panama", {data}));
}

}  // namespace
