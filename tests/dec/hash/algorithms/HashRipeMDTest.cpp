// RIPEMD-128/160/256/320: compression functions and classes against mhash, Crypto++, OpenSSL.
#include <gtest/gtest.h>
#include <mhash.h>

#include "dec/hash/algorithms/HashRipeMD.h"
#include "dec/hash/algorithms/RipeMDCompress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Checks the four RIPEMD widths twice, first as bare compression functions and then as hash
// classes. Each table row ties an algorithm name to its state size in words, its transform and its
// mhash id. CoreDigest turns a bare transform into a full hash by feeding it 64-byte blocks and
// padding, so a fault in a transform shows up apart from one in a class.
struct TRipeMDCase {
  const char* Name;
  int Words;
  void (*Transform)(std::uint32_t*, const std::uint8_t*);
  int MhashId;
};

const TRipeMDCase kCases[] = {{"RIPEMD-128", 4, &RipeMD128Transform, MHASH_RIPEMD128},
                              {"RIPEMD-160", 5, &RipeMD160Transform, MHASH_RIPEMD160},
                              {"RIPEMD-256", 8, &RipeMD256Transform, MHASH_RIPEMD256},
                              {"RIPEMD-320", 10, &RipeMD320Transform, MHASH_RIPEMD320}};

TBytes CoreDigest(const TRipeMDCase& c, const TPieces& pieces) {
  // One array serves all widths: four words use the first row up to 0x10325476, five add
  // 0xc3d2e1f0, and ten use everything.
  std::uint32_t state[10] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
                             0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567, 0x3c2d1e0f};
  if (c.Words == 8) {  // RIPEMD-256 starts its second line without the fifth word
    static constexpr std::uint32_t kSecond[4] = {0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567};
    // Without this copy, index 4 would keep 0xc3d2e1f0 and the second line's values would sit one
    // word too far along.
    std::copy(kSecond, kSecond + 4, state + 4);
  }
  TBlockFeed feed(64, [&](const std::uint8_t* block) { c.Transform(state, block); });
  feed.Add(pieces);
  // RIPEMD ends a message with 0x80, zeros and its length in bits as a little-endian 64-bit
  // number.
  feed.FinishWithLength64(0x80, false);
  TBytes digest(4 * c.Words);
  for (int i = 0; i < c.Words; ++i) StoreLE32(digest.data() + 4 * i, state[i]);
  return digest;
}

TEST(RipeMD, CompressionMatchesMhashCryptoppAndOpenSSL) {
  for (const auto& c : kCases) {
    for (std::size_t n : DifferentialLengths()) {
      const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 1));
      const TPieces whole{data};
      const TBytes expected = CryptoppDigest(c.Name, whole);
      // The two libraries are compared first, so a failure here means the oracles disagree, not
      // the code under test.
      ASSERT_EQ(MhashDigest(c.MhashId, whole), expected) << c.Name << " length " << n;
      ASSERT_EQ(CoreDigest(c, whole), expected) << c.Name << " length " << n;
      ASSERT_EQ(CoreDigest(c, SplitRandomly(data, 3, 90)), expected) << c.Name << " length " << n;
    }
  }
  const TBytes data = RandomTestBytes(1000, 5);
  EXPECT_EQ(CoreDigest(kCases[1], {data}), OpenSSLDigestOfPieces("RIPEMD160", {data}));
}

TEST(RipeMD, ClassesMatchCryptopp) {
  const std::pair<TDECHashClass, const char*> classes[] = {
      {&THash_RipeMD128::ClassDesc, "RIPEMD-128"},
      {&THash_RipeMD160::ClassDesc, "RIPEMD-160"},
      {&THash_RipeMD256::ClassDesc, "RIPEMD-256"},
      {&THash_RipeMD320::ClassDesc, "RIPEMD-320"}};
  for (const auto& [cls, name] : classes) {
    // An empty piece list still hashes the empty message, so the result has the full digest
    // length.
    EXPECT_EQ(HashDigestSize(cls), CryptoppDigest(name, {}).size()) << name;
    ExpectClassMatchesOracle(
        cls, [oracle = name](TByteView data) { return CryptoppDigest(oracle, {data}); });
  }
}

}  // namespace
