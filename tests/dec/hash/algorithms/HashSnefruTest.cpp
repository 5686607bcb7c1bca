// Snefru-128/256: compression functions and classes against mhash, and the pass count.
#include <gtest/gtest.h>
#include <mhash.h>

#include "dec/hash/algorithms/HashSnefru.h"
#include "dec/hash/algorithms/SnefruCompress.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Drives SnefruTransform and SnefruFinish directly to compare them with mhash, and then checks the
// classes against the same oracle. CoreDigest collects the message into blocks, runs the transform
// on each full one and leaves the rest to the finishing function. The last two tests deal with the
// pass count, which the classes take through SetRounds.
TBytes CoreDigest(const TPieces& pieces, std::uint32_t digestWords, std::uint32_t passes) {
  std::uint32_t state[16] = {};
  // The block fills what the digest leaves of 64 bytes: 48 bytes for 4 words, 32 for 8.
  TBlockFeed feed(64 - 4 * static_cast<int>(digestWords), [&](const std::uint8_t* block) {
    SnefruTransform(state, digestWords, block, passes);
  });
  feed.Add(pieces);
  TBytes digest(4 * digestWords);
  // Must follow the last Add, since it takes over the bytes still waiting in the feed and the
  // message count.
  SnefruFinish(state, digestWords, feed.Buffer(), feed.Index(), feed.Count(), passes,
               digest.data());
  return digest;
}

TEST(Snefru, EightPassCompressionMatchesMhash) {
  for (const auto& [words, id] : {std::pair{4u, MHASH_SNEFRU128}, std::pair{8u, MHASH_SNEFRU256}}) {
    for (std::size_t n : DifferentialLengths()) {
      const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 6));
      const TBytes expected = MhashDigest(id, {data});
      ASSERT_EQ(CoreDigest({data}, words, 8), expected) << words << " words, length " << n;
      ASSERT_EQ(CoreDigest(SplitRandomly(data, 19, 60), words, 8), expected)
          << words << " words, length " << n;
    }
  }
}

TEST(Snefru, ClassesMatchMhash) {
  ExpectClassMatchesOracle(&THash_Snefru128::ClassDesc,
                           [](TByteView data) { return MhashDigest(MHASH_SNEFRU128, {data}); });
  ExpectClassMatchesOracle(&THash_Snefru256::ClassDesc,
                           [](TByteView data) { return MhashDigest(MHASH_SNEFRU256, {data}); });
}

TEST(Snefru, RoundsOutsideTwoToEightStoreEight) {
  for (TDECHashClass cls : {&THash_Snefru128::ClassDesc, &THash_Snefru256::ClassDesc}) {
    const auto hash = CreateHash(cls);
    // On a reference, dynamic_cast throws if the class is not a Snefru hash.
    auto& snefru = dynamic_cast<THashBaseSnefru&>(*hash);
    EXPECT_EQ(snefru.Rounds(), 0u);
    hash->Init();
    // Init replaces the unset 0 with the default.
    EXPECT_EQ(snefru.Rounds(), 8u);
    for (std::uint32_t value : {0u, 1u, 2u, 5u, 8u, 9u, 64u}) {
      snefru.SetRounds(value);
      // Values out of range are not moved to the nearest bound: 1 gives 8, not 2.
      EXPECT_EQ(snefru.Rounds(), value >= 2 && value <= 8 ? value : 8u) << value;
    }
  }
}

TEST(Snefru, FewerPassesGiveOtherDigests) {
  const TBytes data = RandomTestBytes(100, 10);
  std::vector<TBytes> seen;
  for (std::uint32_t passes = 2; passes <= 8; ++passes) {
    const TBytes digest = ClassDigest(&THash_Snefru256::ClassDesc, {data}, [passes](TDECHash& h) {
      dynamic_cast<THashBaseSnefru&>(h).SetRounds(passes);
    });
    // Comparing with each earlier digest covers all 21 pairs of the seven pass counts.
    for (const auto& other : seen) EXPECT_NE(digest, other) << passes;
    seen.push_back(digest);
  }
}

}  // namespace
