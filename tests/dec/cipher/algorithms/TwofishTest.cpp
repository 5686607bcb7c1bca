/*
 * Checks the Twofish block cipher against two independent libraries and against fixed vectors.
 * Crypto++ covers key lengths from 0 to the maximum, Botan the three standard sizes, and the fixed
 * vectors also run through the cipher class.
 */
#include <cryptopp/twofish.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/TwofishCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

// Wraps setup, encryption and decryption into a single function over 16-byte blocks, so the same
// object can be given to each comparison below.
const BlockFunction kTwofish =
    BlockPrimitive<twofish::Schedule>(twofish::SetKey, twofish::Encrypt, twofish::Decrypt, 16);

TEST(Twofish, AgreesWithCryptoppAndBotan) {
  // Crypto++'s set-up pads every shorter key with zeros as the algorithm defines (its length
  // list names 16, 24 and 32 only); Botan takes those three.
  ExpectSameBlockFunction(
      KeyLengths(0, twofish::kMaxKeySize), 16, kTwofish,
      [](const TBytes& k, const TBytes& d, bool e) {
        return CryptoppBlockCipher<CryptoPP::Twofish>(k, d, e, 0, true);
      },
      3);
  // A second library guards against an error that the first comparison would miss because both
  // sides share it.
  ExpectSameBlockFunction(
      {16, 24, 32}, 16, kTwofish,
      [](const TBytes& k, const TBytes& d, bool e) { return BotanBlockCipher("Twofish", k, d, e); },
      3);
}

// From the Twofish paper's intermediate-value chains (Crypto++ TestData/twofishv.dat).
const KnownAnswer kKnownAnswers[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "9f589f5cf6122c32b6bfec2f2ae8c35a"},
    {"9f589f5cf6122c32b6bfec2f2ae8c35a", "d491db16e7b1c39e86cb086b789f5419",
     "019f9809de1711858faac3a3ba20fbc3"},
    {"efa71f788965bd4453f860178fc191010000000000000000", "88b2b2706b105e36b446bb6d731a1e88",
     "39da69d6ba4997d585b6dc073ca341b2"},
    {"88b2b2706b105e36b446bb6d731a1e88efa71f788965bd44", "39da69d6ba4997d585b6dc073ca341b2",
     "182b02d81497ea45f9daacdc29193a65"},
    {"d43bb7556ea32e46f2a282b7d45b4e0d57ff739d4dc92c1bd7fc01700cc8216f",
     "90afe91bb288544f2c32dc239b2635e6", "6cb4561c40bf0a9705931cb6d408e7fa"}};

TEST(Twofish, KnownAnswers) {
  // The vectors cover 16-, 24- and 32-byte keys. Running them on the core first shows whether a
  // failure lies there or in the class around it.
  ExpectKnownAnswers(kTwofish, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Twofish")), kKnownAnswers);
}

}  // namespace
