// MD4 and MD5: the compression functions and the classes against Crypto++ and OpenSSL.
#include <gtest/gtest.h>
#include <mhash.h>

#include "dec/hash/algorithms/HashMD4.h"
#include "dec/hash/algorithms/MD4Compress.h"
#include "platform/ByteOrder.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Lets one test body run both functions, which share the signature, the 64-byte block and the
// four-word state. Name doubles as the algorithm name given to Crypto++.
struct TMD4Case {
  const char* Name;
  void (*Transform)(std::uint32_t*, const std::uint8_t*);
  const char* OpenSSLName;
};

const TMD4Case kCases[] = {{"MD4", &MD4Transform, "MD4"}, {"MD5", &MD5Transform, "MD5"}};

TBytes CoreDigest(const TMD4Case& c, const TPieces& pieces) {
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // The feed calls back for each whole block, and the lambda updates the local state by reference.
  // The finishing below goes through the same callback, so the state must not be read before it.
  TBlockFeed feed(64, [&](const std::uint8_t* block) { c.Transform(state, block); });
  feed.Add(pieces);
  // MD4 and MD5 both append 0x80, zeros and the 64-bit bit count with its low byte first.
  feed.FinishWithLength64(0x80, false);
  TBytes digest(16);
  for (int i = 0; i < 4; ++i) StoreLE32(digest.data() + 4 * i, state[i]);
  return digest;
}

TEST(MD4Family, CompressionMatchesCryptoppAndOpenSSL) {
  for (const auto& c : kCases) {
    for (std::size_t n : DifferentialLengths()) {
      const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n));
      const TPieces whole{data};
      const TBytes expected = CryptoppDigest(c.Name, whole);
      ASSERT_EQ(CoreDigest(c, whole), expected) << c.Name << " length " << n;
      ASSERT_EQ(CoreDigest(c, SplitRandomly(data, 7, 70)), expected) << c.Name << " length " << n;
      const TBytes openssl = OpenSSLDigestOfPieces(c.OpenSSLName, whole);
      // An empty result means OpenSSL gave no digest for this name. The comparison is then
      // skipped, as Crypto++ has already supplied the expected value.
      if (!openssl.empty()) {
        ASSERT_EQ(openssl, expected) << c.Name << " length " << n;
      }
    }
  }
}

TEST(MD4Family, ClassesMatchOpenSSL) {
  for (const auto& [cls, name] :
       {std::pair{&THash_MD4::ClassDesc, "MD4"}, std::pair{&THash_MD5::ClassDesc, "MD5"}}) {
    // The init-capture gives the lambda an ordinary variable, because C++17 does not allow a
    // structured binding to be captured directly.
    ExpectClassMatchesOracle(
        cls, [oracle = name](TByteView data) { return CryptoppDigest(oracle, {data}); });
    const TBytes data = RandomTestBytes(333, 2);
    EXPECT_EQ(ClassDigest(cls, {data}), OpenSSLDigestOfPieces(name, {data})) << name;
  }
}

}  // namespace
