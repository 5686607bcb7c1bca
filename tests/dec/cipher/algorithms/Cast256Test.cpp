#include <cryptopp/cast.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/Cast256Core.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

const BlockFunction kCast256 =
    BlockPrimitive<cast256::Schedule>(cast256::SetKey, cast256::Encrypt, cast256::Decrypt, 16);

TEST(Cast256, AgreesWithCryptopp) {
  // RFC 2612 pads every key with zeros to 256 bits; Crypto++ takes 16 to 32 bytes in steps
  // of 4, so the other lengths are handed to it already padded.
  ExpectSameBlockFunction(
      KeyLengths(0, cast256::kMaxKeySize), 16, kCast256,
      [](const TBytes& k, const TBytes& d, bool e) {
        TBytes padded(k.begin(), k.end());
        padded.resize(k.size() < 16 ? 16 : (k.size() + 3) / 4 * 4, 0);
        return CryptoppBlockCipher<CryptoPP::CAST256>(padded, d, e);
      },
      3);
}

// RFC 2612, Appendix B.
const KnownAnswer kKnownAnswers[] = {
    {"2342bb9efa38542c0af75647f29f615d", "00000000000000000000000000000000",
     "c842a08972b43d20836c91d1b7530f6b"},
    {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "00000000000000000000000000000000",
     "1b386c0210dcadcbdd0e41aa08a7a7e8"},
    {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
     "00000000000000000000000000000000", "4f6a2038286897b9c9870136553317fa"}};

TEST(Cast256, KnownAnswers) {
  ExpectKnownAnswers(kCast256, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Cast256")), kKnownAnswers);
}

}  // namespace
