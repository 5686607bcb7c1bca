/*
 * Compares the IDEA core with Crypto++ and Botan on random data, then checks fixed answers. The
 * core accepts short keys while the references do not, so Padded extends the key on the reference
 * side only. The fixed answers run through both the core and the class.
 */
#include <cryptopp/idea.h>
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/IDEACore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherOracles.h"

namespace {

const BlockFunction kIdea =
    BlockPrimitive<idea::Schedule>(idea::SetKey, idea::Encrypt, idea::Decrypt, 8);

// The oracles take 16-byte keys only; a shorter key is defined as the key followed by zeros.
TBytes Padded(TByteView key) {
  TBytes k(key.begin(), key.end());
  // Resizing appends zeros: a 5-byte key gains 11 of them, an empty key becomes 16 zeros, and a
  // full key stays unchanged.
  k.resize(idea::kKeySize, 0);
  return k;
}

// (Debian builds OpenSSL without IDEA.)
TEST(IDEA, AgreesWithCryptoppAndBotan) {
  const auto lengths = KeyLengths(0, idea::kKeySize);
  ExpectSameBlockFunction(
      lengths, 8, kIdea,
      [](const TBytes& k, const TBytes& d, bool e) {
        return CryptoppBlockCipher<CryptoPP::IDEA>(Padded(k), d, e);
      },
      3);
  // Botan is compared at the full key length only, where Padded changes nothing; the shorter
  // lengths are covered by the Crypto++ comparison.
  ExpectSameBlockFunction(
      {16}, 8, kIdea,
      [](const TBytes& k, const TBytes& d, bool e) {
        return BotanBlockCipher("IDEA", Padded(k), d, e);
      },
      3);
}

// Crypto++ TestData/ideaval.dat, from the IDEA reference implementation.
const KnownAnswer kKnownAnswers[] = {
    {"00010002000300040005000600070008", "0000000100020003", "11fbed2b01986de5"},
    {"00010002000300040005000600070008", "0102030405060708", "540e5fea18c2f8b1"},
    {"00010002000300040005000600070008", "f5202d5b9c671b08", "cf18fd7355e2c5c5"},
    {"0005000a000f00140019001e00230028", "0102030405060708", "3ec04780beff6e20"},
    {"3a984e2000195db32ee501c8c47cea60", "0102030405060708", "97bcd8200780da86"},
    {"006400c8012c019001f4025802bc0320", "05320a6414c819fa", "65be87e7a2538aed"},
    {"9d4075c103bc322afb03e7be6ab30006", "0808080808080808", "f5db1ac45e5ef9f9"}};

TEST(IDEA, KnownAnswers) {
  ExpectKnownAnswers(kIdea, kKnownAnswers);
  // The same answers go through the class in ECB form, which ties its key set-up and block
  // handling to the core's results.
  ExpectKnownAnswers(ClassEcb(CipherClassNamed("TCipher_IDEA")), kKnownAnswers);
}

}  // namespace
