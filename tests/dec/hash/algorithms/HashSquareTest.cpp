// The Square hash against Matyas-Meyer-Oseas written out over Crypto++'s Square cipher.
#include <cryptopp/square.h>
#include <gtest/gtest.h>

#include <cstring>

#include "dec/hash/algorithms/HashSquare.h"
#include "platform/ByteOrder.h"
#include "support/CatalogueOracles.h"
#include "support/TestSupport.h"

namespace {

// H := E_H(M) xor M from H = 0 over the padded message: 0x80, zeros, 64-bit bit count.
TBytes ReferenceDigest(TByteView data) {
  TBytes message(data.begin(), data.end());
  message.push_back(0x80);
  while (message.size() % 16 != 8) message.push_back(0);
  std::uint8_t length[8];
  StoreBE64(length, 8 * std::uint64_t{data.size()});
  message.insert(message.end(), length, length + 8);
  std::uint8_t h[16] = {};
  for (std::size_t pos = 0; pos < message.size(); pos += 16) {
    CryptoPP::Square::Encryption cipher(h, 16);
    std::uint8_t e[16];
    cipher.ProcessBlock(message.data() + pos, e);
    for (int i = 0; i < 16; ++i) h[i] = e[i] ^ message[pos + i];
  }
  return TBytes(h, h + 16);
}

TEST(SquareHash, MatchesMatyasMeyerOseasOverCryptoppSquare) {
  ExpectClassMatchesOracle(&THash_Square::ClassDesc, ReferenceDigest);
}

}  // namespace
