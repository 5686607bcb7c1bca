// HAVAL: compression functions and classes against mhash with 3, 4 and 5 passes, and the
// library's own trailer behaviour.
#include <gtest/gtest.h>

#include <cstring>

#include "dec/hash/algorithms/HashHaval.h"
#include "dec/hash/algorithms/HavalCompress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Expects 3, 4 or 5; any other count falls through to the five-pass function.
THavalTransform TransformFor(int passes) {
  return passes == 3 ? &HavalTransform3 : passes == 4 ? &HavalTransform4 : &HavalTransform5;
}

// The HAVAL finishing written out for a feed whose stale buffer bytes are zero (so it
// agrees with mhash, which clears them).
TBytes CoreDigest(const TPieces& pieces, int passes, int digestBytes) {
  std::uint32_t state[8] = {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344,
                            0xa4093822, 0x299f31d0, 0x082efa98, 0xec4e6c89};
  const THavalTransform transform = TransformFor(passes);
  // The lambda works on the local state by reference, so after Add the state holds every whole
  // block and the feed holds the rest.
  TBlockFeed feed(128, [&](const std::uint8_t* block) { transform(state, block); });
  feed.Add(pieces);
  std::uint8_t block[128] = {};
  std::memcpy(block, feed.Buffer(), feed.Index());
  block[feed.Index()] = 0x01;
  // The trailer fills bytes 118 to 127, so the padding byte must sit at 117 or below. With 117
  // pending bytes it just fits; with 118 the block is transformed as it is and the trailer gets a
  // zeroed block of its own.
  if (feed.Index() + 1 > 118) {
    transform(state, block);
    std::memset(block, 0, sizeof block);
  }
  const int bits = 8 * digestBytes;
  // The digest size in bits is split over two bytes: its low two bits go to the top of byte 118
  // and the rest to byte 119. For 3 passes and 16 bytes, bits is 128, giving 0 | 24 | 1 = 0x19 and
  // then 32.
  block[118] = static_cast<std::uint8_t>((bits & 3) << 6 | passes << 3 | 1);
  block[119] = static_cast<std::uint8_t>(bits >> 2);
  // The count is the message length in bits, low word first.
  StoreLE32(block + 120, feed.Count()[0]);
  StoreLE32(block + 124, feed.Count()[1]);
  transform(state, block);
  // Reduces the eight state words to the digest size and must run before the words are stored,
  // since the loop below writes just the first digestBytes / 4 of them.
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

struct THavalClass {
  TDECHashClass Class;
  int DigestBytes;
  std::uint32_t DefaultPasses;
};

// The last column is also the smallest pass count each class accepts.
const THavalClass kClasses[] = {{&THash_Haval128::ClassDesc, 16, 3},
                                {&THash_Haval160::ClassDesc, 20, 3},
                                {&THash_Haval192::ClassDesc, 24, 4},
                                {&THash_Haval224::ClassDesc, 28, 4},
                                {&THash_Haval256::ClassDesc, 32, 5}};

// The cast is to a reference, so using this setup on a class outside the HAVAL family throws
// std::bad_cast instead of being ignored.
THashSetup WithRounds(std::uint32_t rounds) {
  return [rounds](TDECHash& h) { dynamic_cast<THashBaseHaval&>(h).SetRounds(rounds); };
}

// Split input agrees with mhash unless the trailer overflows into a block whose tail still
// holds earlier bytes of the message (see the split-dependence test).
bool TrailerFitsOrBufferClean(std::size_t length) { return length % 128 < 118; }

TEST(Haval, ClassesMatchMhashWithTheirDefaultAndEveryAllowedPassCount) {
  for (const auto& c : kClasses) {
    // Starts at the class's default because a smaller count would be replaced by it, and the
    // digest would then not match the oracle's.
    for (std::uint32_t passes = c.DefaultPasses; passes <= 5; ++passes) {
      // For the default the setup stays empty, so the class has to pick its pass count itself.
      const THashSetup setup = passes == c.DefaultPasses ? THashSetup{} : WithRounds(passes);
      ExpectClassMatchesOracle(
          c.Class,
          [&](TByteView data) {
            return MhashHaval(static_cast<int>(passes), 8 * c.DigestBytes, {data});
          },
          setup, TrailerFitsOrBufferClean);
    }
  }
}

TEST(Haval, RoundsBelowTheMinimumOrAboveFiveSelectTheMinimum) {
  for (const auto& c : kClasses) {
    const auto hash = CreateHash(c.Class);
    auto& haval = dynamic_cast<THashBaseHaval&>(*hash);
    // A fresh object reports 0, meaning not chosen yet; Init turns that into the class's minimum.
    EXPECT_EQ(haval.Rounds(), 0u);
    hash->Init();
    EXPECT_EQ(haval.Rounds(), c.DefaultPasses) << c.Class->Name;
    EXPECT_EQ(haval.GetMinRounds(), c.DefaultPasses);
    EXPECT_EQ(haval.GetMaxRounds(), 5u);
    for (std::uint32_t value : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 100u}) {
      haval.SetRounds(value);
      // For THash_Haval192, whose minimum is 4, setting 3 or 6 gives 4, while setting 5 is kept.
      const std::uint32_t expected =
          value >= c.DefaultPasses && value <= 5 ? value : c.DefaultPasses;
      EXPECT_EQ(haval.Rounds(), expected) << c.Class->Name << " set to " << value;
    }
  }
}

// 250 bytes are one block plus 122 pending, and 122 + 1 exceeds 118, so the trailer spills into a
// further block. That is the case in which stale buffer bytes enter the digest.
TEST(Haval, TrailerBlockKeepsEarlierBytesOfTheBuffer) {
  const TBytes data = RandomTestBytes(250, 8);
  const TByteView view(data);
  const TBytes whole = ClassDigest(&THash_Haval128::ClassDesc, {view});
  // The 127-byte piece stays in the buffer. The second piece completes block one with a single
  // byte and leaves its other 122 bytes pending over the start of the old contents.
  const TBytes split =
      ClassDigest(&THash_Haval128::ClassDesc, {view.first(127), view.subspan(127)});
  EXPECT_EQ(whole, MhashHaval(3, 128, {view}));
  EXPECT_NE(split, whole);

  // What the split run transforms: block one, then the 122 pending bytes, the padding byte
  // and positions 123..127 as the first call left them, then the trailer on its own.
  std::uint32_t state[8] = {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344,
                            0xa4093822, 0x299f31d0, 0x082efa98, 0xec4e6c89};
  HavalTransform3(state, data.data());
  std::uint8_t block[128];
  std::memcpy(block, data.data() + 128, 122);
  block[122] = 0x01;
  // These five bytes are still those of block one. The pending bytes end at 121 and the padding
  // byte takes 122, so nothing has overwritten them.
  std::memcpy(block + 123, data.data() + 123, 5);
  HavalTransform3(state, block);
  std::memset(block, 0, sizeof block);
  block[118] = 3 << 3 | 1;
  block[119] = 128 >> 2;
  // 250 bytes are 2000 bits, which fit in the low word; the high word stays zero from the memset.
  StoreLE32(block + 120, 250 * 8);
  HavalTransform3(state, block);
  HavalTailorOutput(state, 16);
  TBytes expected(16);
  for (int i = 0; i < 4; ++i) StoreLE32(expected.data() + 4 * i, state[i]);
  EXPECT_EQ(split, expected);
}

}  // namespace
