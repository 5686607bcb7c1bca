// The Sapphire hash against a reference written from the Sapphire II equations, and its
// selectable digest size.
#include <gtest/gtest.h>

#include <array>

#include "dec/hash/algorithms/HashSapphire.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// Sapphire II in hash mode, every register and card a byte so the arithmetic wraps by itself.
class TSapphireReference {
 public:
  TSapphireReference() {
    for (int i = 0; i < 256; ++i) cards_[i] = static_cast<std::uint8_t>(255 - i);
  }
  std::uint8_t Encrypt(std::uint8_t b) {
    // The card is read at the old rotor_, which then moves on for the lines below. From the
    // starting state ratchet_ becomes 3 + 254 = 257, which wraps to 1, and rotor_ becomes 2.
    ratchet_ += cards_[rotor_++];
    // Four cards change places in a ring, so the first one overwritten has to be saved.
    const std::uint8_t swap = cards_[cipher_];
    cards_[cipher_] = cards_[ratchet_];
    cards_[ratchet_] = cards_[plain_];
    cards_[plain_] = cards_[rotor_];
    cards_[rotor_] = swap;
    avalanche_ += cards_[swap];
    // The sums are computed as int and cut to a byte when stored, which keeps them valid indexes.
    // They must precede the updates of cipher_ and plain_, whose old values they use.
    const std::uint8_t sum1 = cards_[ratchet_] + cards_[rotor_];
    const std::uint8_t sum2 = cards_[plain_] + cards_[cipher_] + cards_[avalanche_];
    cipher_ = b ^ cards_[sum1] ^ cards_[cards_[sum2]];
    plain_ = b;
    return cipher_;
  }
  TBytes Digest() {
    // All byte values are stirred in from 255 down to 0 before 64 zero bytes draw out the digest.
    // This changes the state, so an object gives one digest only.
    for (int i = 255; i >= 0; --i) Encrypt(static_cast<std::uint8_t>(i));
    TBytes digest(64);
    for (auto& d : digest) d = Encrypt(0);
    return digest;
  }

 private:
  std::array<std::uint8_t, 256> cards_{};
  std::uint8_t rotor_ = 1, ratchet_ = 3, avalanche_ = 5, plain_ = 7, cipher_ = 11;
};

TBytes ReferenceDigest(TByteView data) {
  TSapphireReference r;
  for (std::uint8_t b : data) r.Encrypt(b);
  return r.Digest();
}

TEST(Sapphire, MatchesTheReference) {
  ExpectClassMatchesOracle(&THash_Sapphire::ClassDesc, ReferenceDigest);
}

TEST(Sapphire, RequestedDigestSizeCutsTheDigest) {
  const TBytes data = RandomTestBytes(50, 12);
  const TBytes full = ReferenceDigest(data);
  THash_Sapphire hash;
  EXPECT_EQ(hash.RequestedDigestSize(), 0);
  EXPECT_EQ(hash.CalcBytes(data), full);
  const std::pair<std::uint32_t, std::uint8_t> cases[] = {{20, 20}, {1, 1},   {64, 64},
                                                          {0, 64},  {65, 64}, {255, 64}};
  // Each pair holds the size set and the size reported: 0 and anything above 64 become 64.
  for (const auto& [set, reported] : cases) {
    hash.SetRequestedDigestSize(set);
    EXPECT_EQ(hash.RequestedDigestSize(), reported) << set;
    EXPECT_EQ(hash.CalcBytes(data), TBytes(full.begin(), full.begin() + reported)) << set;
  }
  EXPECT_EQ(THash_Sapphire::DigestSize(), 64u);
}

TEST(Sapphire, CalcNeedsNoInitAndCountsNothing) {
  THash_Sapphire hash;
  const std::uint8_t byte = 7;
  // This byte must leave no trace: after Init the digest covers only the second one.
  EXPECT_NO_THROW(hash.Calc(&byte, 1));
  hash.Init();
  hash.Calc(&byte, 1);
  hash.Done();
  EXPECT_EQ(hash.DigestAsBytes(), ReferenceDigest(TByteView(&byte, 1)));
}

}  // namespace
