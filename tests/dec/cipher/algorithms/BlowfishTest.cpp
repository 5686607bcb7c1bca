#include <cryptopp/blowfish.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "dec/cipher/algorithms/Blowfish.h"
#include "dec/cipher/algorithms/BlowfishCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"
#include "support/TestSupport.h"

namespace {

const BlockFunction kBlowfish =
    BlockPrimitive<blowfish::Schedule>(blowfish::SetKey, blowfish::Encrypt, blowfish::Decrypt, 8);

TEST(Blowfish, AgreesWithOpenSSLAndCryptopp) {
  // OpenSSL refuses an empty key, which cycles like a single zero byte; Crypto++ takes keys
  // from 4 bytes on.
  ExpectSameBlockFunction(
      KeyLengths(0, blowfish::kMaxKeySize), 8, kBlowfish,
      [](const TBytes& k, const TBytes& d, bool e) {
        return OpenSSLCipher("BF-ECB", k.empty() ? TBytes(1, 0) : k, d, e);
      },
      3);
  ExpectSameBlockFunction(
      KeyLengths(4, blowfish::kMaxKeySize), 8, kBlowfish,
      [](const TBytes& k, const TBytes& d, bool e) {
        return CryptoppBlockCipher<CryptoPP::Blowfish>(k, d, e);
      },
      3);
}

// Eric Young's set and Schneier's text keys ("abcdefghijklmnopqrstuvwxyz", "Who is John Galt?").
const KnownAnswer kKnownAnswers[] = {
    {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"6162636465666768696a6b6c6d6e6f707172737475767778797a", "424c4f5746495348",
     "324ed0fef413a203"},
    {"57686f206973204a6f686e2047616c743f", "fedcba9876543210", "cc91732b8022f684"},
};

TEST(Blowfish, KnownAnswers) {
  ExpectKnownAnswers(kBlowfish, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Blowfish")), kKnownAnswers);
}

// The table is the fraction of pi in hexadecimal; recompute it with Machin's formula
// pi = 16 atan(1/5) - 4 atan(1/239) in fixed point over 32-bit limbs.
TEST(Blowfish, InitialTablesAreTheDigitsOfPi) {
  constexpr std::size_t kWords = std::size(kBlowfishPi);
  constexpr std::size_t kLimbs = kWords + 3;  // guard limbs below the last table word
  using Number = std::vector<std::uint32_t>;  // limb 0 is the integer part, then fraction
  auto divide = [](Number& n, std::uint32_t d) {
    std::uint64_t rest = 0;
    for (auto& limb : n) {
      const std::uint64_t cur = (rest << 32) | limb;
      limb = static_cast<std::uint32_t>(cur / d);
      rest = cur % d;
    }
  };
  auto addScaled = [](Number& acc, const Number& term, bool subtract) {
    std::int64_t carry = 0;
    for (std::size_t i = term.size(); i-- > 0;) {
      std::int64_t v = std::int64_t{acc[i]} +
                       (subtract ? -std::int64_t{term[i]} : std::int64_t{term[i]}) + carry;
      carry = v < 0 ? -1 : (v >> 32);
      acc[i] = static_cast<std::uint32_t>(v);
    }
  };
  auto isZero = [](const Number& n) {
    return std::all_of(n.begin(), n.end(), [](std::uint32_t l) { return l == 0; });
  };
  // atan(1/x) * factor
  auto arctan = [&](std::uint32_t x, std::uint32_t factor) {
    Number sum(kLimbs + 1, 0), power(kLimbs + 1, 0);
    power[0] = factor;
    divide(power, x);
    sum = power;
    for (std::uint32_t k = 1; !isZero(power); ++k) {
      divide(power, x * x);
      Number term = power;
      divide(term, 2 * k + 1);
      addScaled(sum, term, k % 2 == 1);
    }
    return sum;
  };
  Number pi = arctan(5, 16);
  addScaled(pi, arctan(239, 4), true);
  ASSERT_EQ(pi[0], 3u);
  // The guard limbs absorb the truncation error of the series.
  for (std::size_t i = 0; i < kWords; ++i) ASSERT_EQ(kBlowfishPi[i], pi[i + 1]) << "word " << i;
}

TEST(Blowfish, EncodingAnotherSizeNamesBothSizes) {
  ExpectBlockSizeAssertion<TCipher_Blowfish>(16);
}

}  // namespace
