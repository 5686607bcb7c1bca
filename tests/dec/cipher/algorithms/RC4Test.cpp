// Compares the RC4 core with OpenSSL and Crypto++ over a range of key lengths, then runs known
// answers through both the core and the cipher class. The macro has to be defined before arc4.h is
// included, since that makes the header provide the CryptoPP::Weak namespace used below.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/RC4Core.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"
#include "support/TestSupport.h"

namespace {

// The direction is ignored because RC4 XORs the data with a key stream, so the same call encrypts
// and decrypts. Each call sets up a fresh state and so starts at the beginning of the stream.
TBytes RC4(TByteView key, TByteView data, bool) {
  rc4::State s;
  rc4::SetKey(s, key.data(), key.size());
  TBytes out(data.size());
  rc4::Crypt(s, data.data(), out.data(), data.size());
  return out;
}

TEST(RC4, AgreesWithOpenSSLAndCryptopp) {
  const auto lengths = KeyLengths(1, rc4::kMaxKeySize);
  ExpectSameBlockFunction(
      lengths, 300, RC4,
      [](const TBytes& k, const TBytes& d, bool e) { return OpenSSLCipher("RC4", k, d, e); }, 3);
  ExpectSameBlockFunction(
      lengths, 300, RC4,
      [](const TBytes& k, const TBytes& d, bool) {
        CryptoPP::Weak::ARC4 c(k.data(), k.size());
        TBytes out(d.size());
        c.ProcessData(out.data(), d.data(), d.size());
        return out;
      },
      3);
}

TEST(RC4, KeyStreamContinuesAcrossCalls) {
  const TBytes key = RandomTestBytes(16, 7), data = RandomTestBytes(1000, 8);
  rc4::State s;
  rc4::SetKey(s, key.data(), key.size());
  TBytes out(data.size());
  // The piece lengths run 1, 4, 13, 40, 24, 73, 26 and so on. The + 1 keeps them from reaching 0,
  // which would stop the loop from advancing.
  for (std::size_t pos = 0, piece = 1; pos < data.size();
       pos += piece, piece = piece * 3 % 97 + 1) {
    const std::size_t n = std::min(piece, data.size() - pos);
    rc4::Crypt(s, data.data() + pos, out.data() + pos, n);
  }
  EXPECT_EQ(out, RC4(key, data, true));
}

// The vectors published with the 1994 disclosure.
const KnownAnswer kKnownAnswers[] = {{"0123456789abcdef", "0123456789abcdef", "75b7878099e0c596"},
                                     {"0123456789abcdef", "0000000000000000", "7494c2e7104b0879"},
                                     {"0000000000000000", "0000000000000000", "de188941a3375d3a"},
                                     {"ef012345", "00000000000000000000", "d6a141a7ec3c38dfbd61"}};

TEST(RC4, KnownAnswers) {
  ExpectKnownAnswers(RC4, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_RC4")), kKnownAnswers);
}

// A key of zero bytes adds nothing to the index in the key set-up, so it is a natural meaning for
// a key with no bytes to cycle through.
TEST(RC4, EmptyKeyActsAsOneZeroByte) {
  const TBytes zero(1, 0), data = RandomTestBytes(64, 3);
  EXPECT_EQ(RC4({}, data, true), RC4(zero, data, true));
}

}  // namespace
