#include <cryptopp/3way.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/ThreeWay.h"
#include "dec/cipher/algorithms/ThreeWayCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

TBytes ThreeWay(TByteView key, TByteView data, bool encrypt) {
  std::uint8_t schedule[threeway::kScheduleSize + 1];
  void* unaligned = schedule + 1;  // the cipher's buffer gives no alignment
  threeway::SetKey(unaligned, key.data(), key.size());
  TBytes out(data.size());
  for (std::size_t i = 0; i < data.size(); i += threeway::kBlockSize)
    (encrypt ? threeway::Encrypt : threeway::Decrypt)(unaligned, data.data() + i, out.data() + i);
  return out;
}

// Crypto++ reads each word most significant byte first, the library least significant
// byte first; a short key is followed by zeros.
TBytes SwapWords(TByteView bytes, std::size_t length) {
  TBytes out(length, 0);
  std::copy(bytes.begin(), bytes.end(), out.begin());
  for (std::size_t i = 0; i + 4 <= length; i += 4)
    std::reverse(out.begin() + i, out.begin() + i + 4);
  return out;
}

TEST(ThreeWay, AgreesWithCryptopp) {
  ExpectSameBlockFunction(
      KeyLengths(0, threeway::kKeySize), threeway::kBlockSize, ThreeWay,
      [](const TBytes& k, const TBytes& d, bool e) {
        return SwapWords(
            CryptoppBlockCipher<CryptoPP::ThreeWay>(SwapWords(k, 12), SwapWords(d, d.size()), e),
            d.size());
      },
      3);
}

const KnownAnswer kKnownAnswers[] = {
    {"000000000000000000000000", "000000010000000100000001", "4059c76e83ae9dc4ad21ecf7"},
    {"000000060000000500000004", "000000030000000200000001", "d2f05b5ed6144138cab920cd"},
    {"def01234456789abbcdef012", "234567899abcdef001234567", "0aa55dbb9cdddb6d7cdb76b2"},
    {"d2f05b5ed6144138cab920cd", "4059c76e83ae9dc4ad21ecf7", "478ea8716b13f17c15b155ed"}};

TEST(ThreeWay, KnownAnswers) {
  // Daemen's reference vectors as words a0 a1 a2 (Crypto++ TestData/3wayval.dat), stored
  // here least significant byte first.
  auto asWords = [](const TBytes& k, const TBytes& d, bool e) {
    return SwapWords(ThreeWay(SwapWords(k, 12), SwapWords(d, 12), e), 12);
  };
  ExpectKnownAnswers(asWords, kKnownAnswers);
}

TEST(ThreeWay, EncodingAnotherSizeNamesBothSizes) { ExpectBlockSizeAssertion<TCipher_3Way>(16); }

}  // namespace
