#include <cryptopp/mars.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/MarsCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

const BlockFunction kMars =
    BlockPrimitive<mars::Schedule>(mars::SetKey, mars::Encrypt, mars::Decrypt, 16);

TEST(Mars, AgreesWithCryptopp) {
  // Crypto++'s set-up takes 4 to 14 whole words (its length list only steps of 8 bytes);
  // other lengths reach it zero-padded to the next of those, as the library reads them.
  ExpectSameBlockFunction(
      KeyLengths(0, mars::kMaxKeySize), 16, kMars,
      [](const TBytes& k, const TBytes& d, bool e) {
        TBytes padded(k.begin(), k.end());
        padded.resize(k.size() < 16 ? 16 : (k.size() + 3) / 4 * 4, 0);
        return CryptoppBlockCipher<CryptoPP::MARS>(padded, d, e, 0, true);
      },
      3);
}

// The round-2 AES submission's vectors (Crypto++ TestData/marsval.dat).
const KnownAnswer kKnownAnswers[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "dcc07b8dfb0738d6e30a22dfcf27e886"},
    {"cb14a1776abbc1cdafe7243def2cea02", "f94512a9b42d034ec4792204d708a69b",
     "225da2cb64b73f79069f21a5e3cb8522"},
    {"d158860838874d9500000000000000000000000000000000", "93a953a82c10411dd158860838874d95",
     "4fa0e5f64893131712f01408d233e9f7"},
    {"791739a58b04581a93a953a82c10411dd158860838874d95", "6761c42d3e6142d2a84fbfadb383158f",
     "f706bc0fd97e28b6f1af4e17d8755fff"},
    {"fba167983e7aef22317ce28c02aae1a3e8e5cc3cedbea82a99dbc39ad65e7227",
     "1344aba4d3c44708a8a72116d4f49384", "458335d95ea42a9f4dccd41aecc2390d"}};

TEST(Mars, KnownAnswers) {
  ExpectKnownAnswers(kMars, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Mars")), kKnownAnswers);
}

}  // namespace
