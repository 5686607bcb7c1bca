#include <cryptopp/rc6.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/RC6Core.h"
#include "support/CipherOracles.h"

namespace {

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

TEST(RC6, KnownAnswers) {
  // The designers' vectors for 20 rounds (Crypto++ TestData/rc6val.dat).
  ExpectKnownAnswers(RC6(20),
                     {{"00000000000000000000000000000000", "00000000000000000000000000000000",
                       "8fc3a53656b1f778c129df4e9848a41e"},
                      {"0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1",
                       "524e192f4715c6231f51f6367ea43f18"},
                      {"0123456789abcdef0112233445566778899aabbccddeeff0",
                       "02132435465768798a9bacbdcedfe0f1", "688329d019e505041e52e92af95291d4"},
                      {"0000000000000000000000000000000000000000000000000000000000000000",
                       "00000000000000000000000000000000", "8f5fbd0510d15fa893fa3fda6e857ec2"},
                      {"0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe",
                       "02132435465768798a9bacbdcedfe0f1", "c8241816f0d7e48920ad16a1674e5d48"}});
}

}  // namespace
