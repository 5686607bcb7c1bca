/*
 * Checks a Sapphire stream cipher implementation against a reference that works one byte at a
 * time. The reference is keyed in its constructor, and each byte then changes its 256-card
 * permutation and five index bytes, so both sides need a fresh key setup and the same bytes in the
 * same order. The core functions are compared across many key lengths with the message cut into
 * uneven pieces. The cipher class is then compared on whole messages and sent through round trips
 * in its modes.
 */
#include <gtest/gtest.h>

#include "dec/cipher/algorithms/SapphireCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"

namespace {

// Sapphire II as Johnson published it (sapphire.cpp, 1995), in its own shape: unsigned
// char arithmetic, keyrand with a running sum and a retry limit.
class ReferenceSapphire {
 public:
  // Shuffles the cards from position 255 down to 0, swapping each with a position drawn by
  // keyrand; rsum and keypos carry over from one draw to the next. An empty key has to return
  // early, because keyrand reads a key byte before it looks at the key size.
  explicit ReferenceSapphire(const TBytes& key) {
    if (key.empty()) {
      hash_init();
      return;
    }
    for (int i = 0; i < 256; i++) cards[i] = static_cast<unsigned char>(i);
    unsigned keypos = 0;
    unsigned char rsum = 0;
    for (int i = 255; i >= 0; i--) {
      const unsigned char toswap = keyrand(i, key, &rsum, &keypos);
      const unsigned char swaptemp = cards[i];
      cards[i] = cards[toswap];
      cards[toswap] = swaptemp;
    }
    // The indices come from the shuffled cards, so this must follow the loop. last_cipher depends
    // on the final running sum as well.
    rotor = cards[1];
    ratchet = cards[3];
    avalanche = cards[5];
    last_plain = cards[7];
    last_cipher = cards[rsum];
  }

  // The order matters: shuffle moves the state, keystream then still reads the previous last_plain
  // and last_cipher, and after that both are replaced.
  unsigned char encrypt(unsigned char b) {
    shuffle();
    last_cipher = b ^ keystream();
    last_plain = b;
    return last_cipher;
  }
  // Stores the same plain and cipher pair as encrypt does, which keeps a decrypting state in step
  // with the encrypting one.
  unsigned char decrypt(unsigned char b) {
    shuffle();
    last_plain = b ^ keystream();
    last_cipher = b;
    return last_plain;
  }

 private:
  void hash_init() {
    rotor = 1;
    ratchet = 3;
    avalanche = 5;
    last_plain = 7;
    last_cipher = 11;
    for (int i = 0, j = 255; i < 256; i++, j--) cards[i] = static_cast<unsigned char>(j);
  }
  // Draws a value from 0 to limit. The mask grows to the first 2^n - 1 that is not below limit:
  // for limit 100 it is 127, so 101 to 127 are drawn again. From the twelfth draw on, the value is
  // reduced modulo limit, for example 120 to 20, which ends the loop.
  unsigned char keyrand(int limit, const TBytes& user_key, unsigned char* rsum, unsigned* keypos) {
    if (!limit) return 0;
    unsigned retry_limiter = 0, mask = 1, u;
    while (mask < static_cast<unsigned>(limit)) mask = (mask << 1) + 1;
    do {
      *rsum = static_cast<unsigned char>(cards[*rsum] + user_key[(*keypos)++]);
      // When the key is used up it starts again from its first byte, and its length is added to
      // the sum.
      if (*keypos >= user_key.size()) {
        *keypos = 0;
        *rsum = static_cast<unsigned char>(*rsum + user_key.size());
      }
      u = mask & *rsum;
      if (++retry_limiter > 11) u %= static_cast<unsigned>(limit);
    } while (u > static_cast<unsigned>(limit));
    return static_cast<unsigned char>(u);
  }
  void shuffle() {
    // The ratchet uses the card at the old rotor, while the swaps below use the advanced one. The
    // rotor is an unsigned char and wraps from 255 to 0.
    ratchet = static_cast<unsigned char>(ratchet + cards[rotor++]);
    const unsigned char swaptemp = cards[last_cipher];
    cards[last_cipher] = cards[ratchet];
    cards[ratchet] = cards[last_plain];
    cards[last_plain] = cards[rotor];
    cards[rotor] = swaptemp;
    avalanche = static_cast<unsigned char>(avalanche + cards[swaptemp]);
  }
  unsigned char keystream() const {
    // The bytes are added as int, so each sum is cut back to 8 bits before it serves as an index.
    return cards[(cards[ratchet] + cards[rotor]) & 0xFF] ^
           cards[cards[(cards[last_plain] + cards[last_cipher] + cards[avalanche]) & 0xFF]];
  }

  unsigned char cards[256];
  unsigned char rotor, ratchet, avalanche, last_plain, last_cipher;
};

TEST(Sapphire, MatchesReferenceForKeyLengthsInPieces) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  lengths.insert(lengths.end(), {511, 512, 1000, sapphire::kMaxKeySize});
  for (const std::size_t length : lengths) {
    SCOPED_TRACE(length);
    const TBytes key = RandomTestBytes(length, static_cast<std::uint32_t>(length));
    const TBytes data = RandomTestBytes(777, static_cast<std::uint32_t>(5000 + length));
    for (const bool encrypt : {true, false}) {
      ReferenceSapphire reference(key);
      TBytes expected(data.size());
      for (std::size_t i = 0; i < data.size(); ++i)
        expected[i] = encrypt ? reference.encrypt(data[i]) : reference.decrypt(data[i]);
      sapphire::State s;
      sapphire::SetKey(s, key.data(), key.size());
      TBytes out = data;
      // Piece sizes run 1, 6, 31, 34 and so on, staying within 1 to 61. pos advances by the piece
      // just processed before the next size is computed, and the state s must carry the stream
      // across the cuts.
      for (std::size_t pos = 0, piece = 1; pos < data.size();
           pos += piece, piece = piece * 5 % 61 + 1) {
        const std::size_t n = std::min(piece, data.size() - pos);
        (encrypt ? sapphire::Encrypt : sapphire::Decrypt)(s, out.data() + pos, out.data() + pos, n);
      }
      ASSERT_EQ(out, expected);
    }
  }
}

TEST(Sapphire, DecryptionInverts) {
  const TBytes key = RandomTestBytes(40, 9), data = RandomTestBytes(500, 10);
  sapphire::State enc, dec;
  sapphire::SetKey(enc, key.data(), key.size());
  // The keyed state is copied before encryption, since encrypting advances enc.
  dec = enc;
  TBytes cipher(data.size()), plain(data.size());
  sapphire::Encrypt(enc, data.data(), cipher.data(), data.size());
  sapphire::Decrypt(dec, cipher.data(), plain.data(), cipher.size());
  EXPECT_EQ(plain, data);
  EXPECT_NE(cipher, data);
}

TEST(Sapphire, EmptyKeyGivesTheDefaultState) {
  sapphire::State s;
  sapphire::SetKey(s, nullptr, 0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(s.Cards[i], 255 - i);
  EXPECT_EQ(s.Rotor, 1);
  EXPECT_EQ(s.Ratchet, 3);
  EXPECT_EQ(s.Avalanche, 5);
  EXPECT_EQ(s.LastPlain, 7);
  EXPECT_EQ(s.LastCipher, 11);
}

TEST(Sapphire, ClassMatchesTheReferenceInEveryMode) {
  const TDECCipherClass cls = CipherClassNamed("TCipher_Sapphire");
  ExpectContext(cls, {1024, 1, 32, 1044, true, 1, 1, CipherTypeOf({ctStream, ctSymmetric})});
  for (const std::size_t length : {1, 100, 1024}) {
    const TBytes key = RandomTestBytes(length, static_cast<std::uint32_t>(length)),
                 data = RandomTestBytes(333, 42);
    for (const bool encrypt : {true, false}) {
      ReferenceSapphire reference(key);
      TBytes expected(data.size());
      for (std::size_t i = 0; i < data.size(); ++i)
        expected[i] = encrypt ? reference.encrypt(data[i]) : reference.decrypt(data[i]);
      EXPECT_EQ(ClassEcb(cls)(key, data, encrypt), expected) << length;
    }
  }
  ExpectRoundTripsInAllModes(cls);
}

}  // namespace
