// Whirlpool: the three versions' tables and compression against the published answers,
// mhash, Crypto++ and OpenSSL.
#include <gtest/gtest.h>
#include <mhash.h>

#include <fstream>
#include <sstream>

#include "dec/hash/DECHash.h"
#include "dec/hash/algorithms/HashWhirlpool.h"
#include "dec/hash/algorithms/WhirlpoolCompress.h"
#include "support/BlockFeed.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Checks the three Whirlpool versions, which share one transform and differ here in the tables
// passed to it. CoreDigest runs the transform from an all-zero state over 64-byte blocks and lets
// WhirlpoolFinish complete the hash. Known answers read from a text file cover every version, both
// through the tables and through the classes, while the outside libraries are compared with the
// final version only.
TBytes CoreDigest(const TPieces& pieces, const TWhirlpoolTables& tables) {
  std::uint8_t state[64] = {};
  TBlockFeed feed(64, [&](const std::uint8_t* b) { WhirlpoolTransform(state, b, tables); });
  feed.Add(pieces);
  WhirlpoolFinish(state, feed.Buffer(), feed.Index(), 0x80, feed.Count(), tables);
  return TBytes(state, state + 64);
}

// Version is the text before the quoted message. Digest must be upper-case hex, since it is
// compared with the output of ToUpperHex.
struct TKnownAnswer {
  std::string Version, Message, Digest;
};

// The published known answers (version, quoted message, hex digest).
std::vector<TKnownAnswer> PublishedAnswers() {
  std::ifstream in(MORVEX_VECTORS_DIR "/whirlpool_known_answers.txt");
  std::vector<TKnownAnswer> answers;
  for (std::string line; std::getline(in, line);) {
    // Searching from both ends lets a message contain quotes itself.
    const auto q1 = line.find('"'), q2 = line.rfind('"');
    // Skips lines that do not begin with whirlpool, have no quote, or have just one, in which case
    // both searches find the same place.
    if (line.rfind("whirlpool", 0) != 0 || q1 == std::string::npos || q2 == q1) continue;
    // For whirlpool0 "abc" followed by a digest, q1 is 11 and q2 is 15: the version is the first
    // 10 characters, the message the 3 from position 12, and the digest starts at 17. Exactly one
    // space is expected on each side of the quotes.
    answers.push_back(
        {line.substr(0, q1 - 1), line.substr(q1 + 1, q2 - q1 - 1), line.substr(q2 + 2)});
  }
  return answers;
}

TEST(Whirlpool, EveryVersionGivesItsPublishedAnswers) {
  const auto answers = PublishedAnswers();
  // If the file cannot be opened the list is empty and the loop below would pass without checking
  // anything.
  ASSERT_GE(answers.size(), 7u);
  for (const auto& a : answers) {
    // Any version name other than the two tested here falls to the final tables.
    const TWhirlpoolTables& tables = a.Version == "whirlpool0"   ? Whirlpool0Tables
                                     : a.Version == "whirlpoolT" ? WhirlpoolTTables
                                                                 : Whirlpool1Tables;
    const TBytes message(a.Message.begin(), a.Message.end());
    EXPECT_EQ(ToUpperHex(CoreDigest({message}, tables)), a.Digest)
        << a.Version << " \"" << a.Message << '"';
  }
}

TEST(Whirlpool, FinalVersionMatchesMhashCryptoppAndOpenSSL) {
  for (std::size_t n : DifferentialLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 5));
    const TPieces whole{data};
    const TBytes expected = CryptoppDigest("Whirlpool", whole);
    ASSERT_EQ(MhashDigest(MHASH_WHIRLPOOL, whole), expected) << n;
    ASSERT_EQ(CoreDigest(whole, Whirlpool1Tables), expected) << n;
    ASSERT_EQ(CoreDigest(SplitRandomly(data, 17, 100), Whirlpool1Tables), expected) << n;
  }
  const TBytes data = RandomTestBytes(777, 9);
  const TBytes openssl = OpenSSLDigestOfPieces("WHIRLPOOL", {data});
  // An empty result means that this OpenSSL does not offer Whirlpool, and the comparison is left
  // out.
  if (!openssl.empty()) {
    EXPECT_EQ(CoreDigest({data}, Whirlpool1Tables), openssl);
  }
}

TEST(Whirlpool, ClassesGiveThePublishedAnswersAndMatchCryptopp) {
  for (const auto& a : PublishedAnswers()) {
    const TDECHashClass cls = a.Version == "whirlpool0"   ? &THash_Whirlpool0::ClassDesc
                              : a.Version == "whirlpoolT" ? &THash_WhirlpoolT::ClassDesc
                                                          : &THash_Whirlpool1::ClassDesc;
    const TBytes message(a.Message.begin(), a.Message.end());
    EXPECT_EQ(ToUpperHex(ClassDigest(cls, {message})), a.Digest) << cls->Name;
  }
  // Both classes implement the final version, so they share one oracle.
  for (TDECHashClass cls : {&THash_Whirlpool1::ClassDesc, &THash_Whirlpool1_::ClassDesc})
    ExpectClassMatchesOracle(cls,
                             [](TByteView data) { return CryptoppDigest("Whirlpool", {data}); });
}

TEST(Whirlpool, VersionsDifferAndOnlyTheFinalOneIsRegistered) {
  const TBytes data = RandomTestBytes(90, 6);
  const TBytes v0 = ClassDigest(&THash_Whirlpool0::ClassDesc, {data});
  const TBytes vt = ClassDigest(&THash_WhirlpoolT::ClassDesc, {data});
  const TBytes v1 = ClassDigest(&THash_Whirlpool1::ClassDesc, {data});
  EXPECT_NE(v0, vt);
  EXPECT_NE(vt, v1);
  EXPECT_NE(v0, v1);
  EXPECT_EQ(TDECHash::ClassByName("THash_Whirlpool1"), &THash_Whirlpool1::ClassDesc);
  // THash_Whirlpool1_ works through its ClassDesc, as the test above shows, but looking it up by
  // name must throw.
  for (const char* hidden : {"THash_Whirlpool1_", "THashBaseWhirlpool"})
    EXPECT_THROW(TDECHash::ClassByName(hidden), EDECClassNotRegisteredException) << hidden;
}

}  // namespace
