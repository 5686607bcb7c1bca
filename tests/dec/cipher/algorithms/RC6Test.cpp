/*
 * Tests the RC6 core against Crypto++ and the designers' vectors, then the cipher class against
 * Crypto++ with the key padded to 256 bytes. RC6 and CryptoppRC6 each return a block function
 * bound to a round count, so both sides fit the same comparison helper. The last tests cover when
 * a new round count takes effect and what happens to a message under way.
 */
#include <cryptopp/rc6.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/RC6.h"
#include "dec/cipher/algorithms/RC6Core.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"

namespace {

// The count is captured by value, so the returned function can outlive this call. The data has to
// be a multiple of the block size, because each pass of the loop handles a whole block.
BlockFunction RC6(int rounds) {
  return [rounds](TByteView key, TByteView data, bool encrypt) {
    rc6::Schedule s;
    rc6::SetKey(s, key.data(), key.size(), rounds);
    TBytes out(data.size());
    for (std::size_t i = 0; i < data.size(); i += rc6::kBlockSize)
      (encrypt ? rc6::Encrypt : rc6::Decrypt)(s, data.data() + i, out.data() + i);
    return out;
  };
}

// Crypto++'s length list admits 16, 24 and 32 bytes only, while its key set-up follows the
// paper for any length.
BlockFunction CryptoppRC6(int rounds) {
  return [rounds](const TBytes& k, const TBytes& d, bool e) {
    return CryptoppBlockCipher<CryptoPP::RC6>(k, d, e, rounds, true);
  };
}

TEST(RC6, AgreesWithCryptoppForEveryRoundCount) {
  for (int rounds = rc6::kMinRounds; rounds <= rc6::kMaxRounds; ++rounds) {
    SCOPED_TRACE(rounds);
    ExpectSameBlockFunction(rounds == rc6::kDefaultRounds ? KeyLengths(0, rc6::kMaxKeySize)
                                                          : KeyLengths(0, rc6::kMaxKeySize, 17),
                            16, RC6(rounds), CryptoppRC6(rounds), 3);
  }
}

// The designers' vectors for 20 rounds (Crypto++ TestData/rc6val.dat).
const KnownAnswer kKnownAnswers[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "8fc3a53656b1f778c129df4e9848a41e"},
    {"0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1",
     "524e192f4715c6231f51f6367ea43f18"},
    {"0123456789abcdef0112233445566778899aabbccddeeff0", "02132435465768798a9bacbdcedfe0f1",
     "688329d019e505041e52e92af95291d4"},
    {"0000000000000000000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "8f5fbd0510d15fa893fa3fda6e857ec2"},
    {"0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe",
     "02132435465768798a9bacbdcedfe0f1", "c8241816f0d7e48920ad16a1674e5d48"}};

TEST(RC6, KnownAnswers) { ExpectKnownAnswers(RC6(20), kKnownAnswers); }

// The key is taken by value, so the resize leaves the caller's key as it was.
TBytes PaddedTo256(TBytes key) {
  key.resize(rc6::kMaxKeySize, 0);
  return key;
}

TEST(RC6, SixteenRoundsInEveryMode) {
  ExpectRoundTripsInAllModes(CipherClassNamed("TCipher_RC6"),
                             WithSetup([](TDECFormattedCipher& c) { c.SetRoundsProperty(16); }));
}

// The key counts as 256 bytes, a shorter one followed by zeros (so 16 key bytes are not
// RC6-128); Rounds 0 runs 20, and other counts are held to 16 .. 24.
TEST(RC6, ClassKeyAndRoundsRules) {
  struct Case {
    std::int32_t set, runs;
  };
  // Zero selects the default of 20, while other values go to the nearest limit: -5 and 15 run 16
  // rounds, 25 and 30 run 24.
  for (const Case c : {Case{0, 20}, Case{-5, 16}, Case{1, 16}, Case{15, 16}, Case{16, 16},
                       Case{17, 17}, Case{24, 24}, Case{25, 24}, Case{30, 24}}) {
    SCOPED_TRACE(c.set);
    const auto setRounds = [&](TDECFormattedCipher& cipher) {
      EXPECT_TRUE(cipher.SetRoundsProperty(c.set));
    };
    ExpectSameBlockFunction(
        {0, 1, 16, 32, 100, 255, 256}, 32, ClassEcb(CipherClassNamed("TCipher_RC6"), setRounds),
        [&](const TBytes& k, const TBytes& d, bool e) {
          return CryptoppBlockCipher<CryptoPP::RC6>(PaddedTo256(k), d, e, c.runs, true);
        },
        2);
    TCipher_RC6 cipher;
    // The setter stores the count unchanged, even -5. Init is what turns it into the count that
    // runs and writes that back, so Rounds() gives -5 before Init and 16 after it.
    cipher.SetRounds(c.set);
    EXPECT_EQ(cipher.Rounds(), c.set);
    cipher.Init(RandomTestBytes(16, 1), {}, 0xFF, pmNone);
    EXPECT_EQ(cipher.Rounds(), c.runs);
  }
}

TEST(RC6, SettingRoundsFinishesARunningMessageAndAppliesAtInit) {
  const TBytes key = RandomTestBytes(32, 2), data = RandomTestBytes(32, 3);
  TCipher_RC6 cipher;
  cipher.SetMode(cmCBCx);
  cipher.Init(key, {}, 0xFF, pmNone);
  TBytes out(32);
  // One block is encoded first so that a message is open when the rounds change.
  cipher.Encode(data.data(), out.data(), 16);
  ASSERT_EQ(cipher.State(), csEncode);
  cipher.SetRounds(24);
  EXPECT_EQ(cipher.State(), csDone);
  // The schedule built at Init keeps its 20 rounds until the next Init.
  const BlockFunction ecb20 = ClassEcb(CipherClassNamed("TCipher_RC6"));
  TBytes block(16);
  // In ECB the output depends on the key schedule and the block alone, so it shows which schedule
  // is in use without any feedback left from the CBC message.
  cipher.SetMode(cmECBx);
  cipher.Encode(data.data(), block.data(), 16);
  EXPECT_EQ(block, ecb20(key, TBytes(data.begin(), data.begin() + 16), true));
  // Init rebuilds the schedule, this time with the 24 rounds set earlier, so the same block now
  // has to match the 24-round reference.
  cipher.Init(key, {}, 0xFF, pmNone);
  cipher.Encode(data.data(), block.data(), 16);
  EXPECT_EQ(block,
            CryptoppRC6(24)(PaddedTo256(key), TBytes(data.begin(), data.begin() + 16), true));
}

TEST(RC6, EncodingAnotherSizeNamesBothSizes) { ExpectBlockSizeAssertion<TCipher_RC6>(8); }

}  // namespace
