/*
 * Checks the Square block cipher against Crypto++ for key lengths from 0 to the full key size,
 * then against fixed reference vectors.
 */
#include <cryptopp/square.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/SquareCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

// Joins key setup, encryption and decryption into one function of key, data and direction, the
// form the comparison helpers take.
const BlockFunction kSquare =
    BlockPrimitive<square::Schedule>(square::SetKey, square::Encrypt, square::Decrypt, 16);

TEST(Square, AgreesWithCryptopp) {
  // Crypto++ takes 16-byte keys; a shorter key is defined as the key followed by zeros.
  ExpectSameBlockFunction(
      KeyLengths(0, square::kKeySize), 16, kSquare,
      [](const TBytes& k, const TBytes& d, bool e) {
        // The key arrives as const, so a copy is extended with zeros to the 16 bytes Crypto++
        // needs.
        TBytes padded(k.begin(), k.end());
        padded.resize(square::kKeySize, 0);
        return CryptoppBlockCipher<CryptoPP::Square>(padded, d, e);
      },
      3);
}

// The designers' reference vectors (Crypto++ TestData/squareva.dat).
const KnownAnswer kKnownAnswers[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000",
     "3c00428f8abbc0b84f057cc19c26f8cf"},
    {"000102030405060708090a0b0c0d0e0f", "000102030405060708090a0b0c0d0e0f",
     "7c3491d94994e70f0ec2e7a5ccb5a14f"},
    {"915f4619be41b2516355a50110a9ce91", "21a5dbee154b8f6d6ff33b98f448e95a",
     "3388801f66e7fcc0bce522a23a4f0c7f"},
    {"5269f149d41ba0152497574d7f153125", "65c178b284d197ccd3f111a282f17f29",
     "d7b7209e0879744c782809b6d2e0b1b0"}};

TEST(Square, KnownAnswers) {
  // The same vectors run through the core functions and then through the cipher class in ECB mode.
  ExpectKnownAnswers(kSquare, kKnownAnswers);
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_Square")), kKnownAnswers);
}

}  // namespace
