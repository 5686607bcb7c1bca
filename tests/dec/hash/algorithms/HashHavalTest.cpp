// HAVAL: compression functions and classes against mhash with 3, 4 and 5 passes, and the
// library's own trailer behaviour.
#include <gtest/gtest.h>

#include <cstring>

#include "dec/hash/algorithms/HavalCompress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

THavalTransform TransformFor(int passes) {
  return passes == 3 ? &HavalTransform3 : passes == 4 ? &HavalTransform4 : &HavalTransform5;
}

// The HAVAL finishing written out for a feed whose stale buffer bytes are zero (so it
// agrees with mhash, which clears them).
TBytes CoreDigest(const TPieces& pieces, int passes, int digestBytes) {
  std::uint32_t state[8] = {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344,
                            0xa4093822, 0x299f31d0, 0x082efa98, 0xec4e6c89};
  const THavalTransform transform = TransformFor(passes);
  TBlockFeed feed(128, [&](const std::uint8_t* block) { transform(state, block); });
  feed.Add(pieces);
  std::uint8_t block[128] = {};
  std::memcpy(block, feed.Buffer(), feed.Index());
  block[feed.Index()] = 0x01;
  if (feed.Index() + 1 > 118) {
    transform(state, block);
    std::memset(block, 0, sizeof block);
  }
  const int bits = 8 * digestBytes;
  block[118] = static_cast<std::uint8_t>((bits & 3) << 6 | passes << 3 | 1);
  block[119] = static_cast<std::uint8_t>(bits >> 2);
  StoreLE32(block + 120, feed.Count()[0]);
  StoreLE32(block + 124, feed.Count()[1]);
  transform(state, block);
  HavalTailorOutput(state, digestBytes);
  TBytes digest(digestBytes);
  for (int i = 0; i < digestBytes / 4; ++i) StoreLE32(digest.data() + 4 * i, state[i]);
  return digest;
}

TEST(Haval, CompressionMatchesMhashForEveryPassCountAndSize) {
  for (int passes = 3; passes <= 5; ++passes) {
    for (int bytes : {16, 20, 24, 28, 32}) {
      for (std::size_t n : DifferentialLengths()) {
        const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 3));
        const TPieces whole{data};
        ASSERT_EQ(CoreDigest(whole, passes, bytes), MhashHaval(passes, 8 * bytes, whole))
            << passes << " passes, " << bytes << " bytes, length " << n;
      }
    }
  }
}

}  // namespace
