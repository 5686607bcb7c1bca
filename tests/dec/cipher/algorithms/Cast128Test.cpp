#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/Cast128Core.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

const BlockFunction kCast128 =
    BlockPrimitive<cast128::Schedule>(cast128::SetKey, cast128::Encrypt, cast128::Decrypt, 8);

TEST(Cast128, AgreesWithOpenSSLAndCryptopp) {
  // Both pad shorter keys with zeros and take 12 rounds up to 10 key bytes, as the RFC says.
  // OpenSSL refuses an empty key, which pads like a single zero byte; Crypto++ takes keys
  // from 5 bytes on.
  ExpectSameBlockFunction(
      KeyLengths(0, cast128::kMaxKeySize), 8, kCast128,
      [](const TBytes& k, const TBytes& d, bool e) {
        return OpenSSLCipher("CAST5-ECB", k.empty() ? TBytes(1, 0) : k, d, e);
      },
      3);
  ExpectSameBlockFunction(
      KeyLengths(5, cast128::kMaxKeySize), 8, kCast128,
      [](const TBytes& k, const TBytes& d, bool e) {
        return CryptoppBlockCipher<CryptoPP::CAST128>(k, d, e);
      },
      3);
}

// RFC 2144, Appendix B.1: 128-, 80- and 40-bit keys.
const KnownAnswer kKnownAnswers[] = {
    {"0123456712345678234567893456789a", "0123456789abcdef", "238b4fe5847e44b2"},
    {"01234567123456782345", "0123456789abcdef", "eb6a711a2c02271b"},
    {"0123456712", "0123456789abcdef", "7ac816d16e9b302e"}};

TEST(Cast128, KnownAnswers) {
  ExpectKnownAnswers(kCast128, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Cast128")), kKnownAnswers);
}

}  // namespace
