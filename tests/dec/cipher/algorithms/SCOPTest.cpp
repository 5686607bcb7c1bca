/*
 * Checks the SCOP core and classes against a plain reference written in this file, for the current
 * variant and the DEC52 one. The reference constructor expands the key, fills the table and sets
 * the starting indices; Run then transforms the message word by word and changes that state as it
 * goes. A reference object therefore serves one message in one direction.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dec/cipher/algorithms/SCOPCore.h"
#include "support/CipherClassChecks.h"
#include "support/CipherRoundTrip.h"
#include "support/TestSupport.h"

namespace {

// SCOP written out from its equations: the key bytes S, the generator G over the twelve
// words C[0..7] and V[0..3], the table T with T1(x) = T[x] and T2(x) = T[128 + x].
struct ReferenceScop {
  std::uint32_t T[384];
  std::uint32_t I, J, K;

  ReferenceScop(const TBytes& key, bool dec52) {
    const std::size_t n = key.size();
    std::uint8_t S[48] = {};
    for (std::size_t i = 0; i < n; ++i) S[i] = key[i];
    // Each new byte is the sum of two earlier ones, so the key bytes 1, 2 continue 3, 5, 8. With
    // one byte the second term is the still zero S[i], and the key byte simply repeats. The key
    // has to hold 1 to 48 bytes, since an empty one would read past the array.
    for (std::size_t i = n; i < 48; ++i)
      S[i] = static_cast<std::uint8_t>((S[i - n] + S[i - n + 1]) % 256);
    std::uint8_t c = 1;
    // Only the 32 coefficient bytes are kept from being zero: the first zero becomes 1, the next
    // 2, and so on. The last 16 bytes, which start V, may stay zero.
    for (int i = 0; i < 32; ++i)
      if (S[i] == 0) S[i] = c++;
    std::uint32_t W[12];  // C[0..7], then V[0..3]
    for (int k = 0; k < 12; ++k)
      W[k] = S[4 * k] | S[4 * k + 1] << 8 | S[4 * k + 2] << 16 | std::uint32_t{S[4 * k + 3]} << 24;
    auto b = [&](int word, int byte) { return (W[word] >> (8 * byte)) & 0xFF; };
    std::uint32_t O[4];
    // Evaluates a polynomial of degree four for each half of the V words, modulo 2^32 by unsigned
    // wrap-around. The low halves of the results form the output O and the high halves become the
    // next V.
    auto G = [&] {
      std::uint32_t a[4], d[4];
      for (int i = 0; i < 4; ++i) {
        const int k = 2 * i;
        const std::uint32_t x = W[8 + i] >> 16, y = W[8 + i] & 0xFFFF;
        a[i] =
            b(k, 0) * (x * x * x * x) + b(k, 1) * (x * x * x) + b(k, 2) * (x * x) + b(k, 3) * x + 1;
        // DEC52 takes the four coefficients of d from four successive words instead of one. For i
        // = 3 these are words 7 to 10, so three of them come from V.
        if (!dec52)
          d[i] = b(k + 1, 0) * (y * y * y * y) + b(k + 1, 1) * (y * y * y) + b(k + 1, 2) * (y * y) +
                 b(k + 1, 3) * y + 1;
        else
          d[i] = b(k + 1, 0) * (y * y * y * y) + b(k + 2, 1) * (y * y * y) + b(k + 3, 2) * (y * y) +
                 b(k + 4, 3) * y + 1;
        O[i] = (a[i] % 65536) * 65536 + d[i] % 65536;
      }
      // V is replaced only after the loop, because all four passes need its old words. The d
      // halves move on by one place, so V[0] gets the one from d[3].
      W[8] = (d[3] / 65536) * 65536 + a[0] / 65536;
      W[9] = (d[0] / 65536) * 65536 + a[1] / 65536;
      W[10] = (d[1] / 65536) * 65536 + a[2] / 65536;
      W[11] = (d[2] / 65536) * 65536 + a[3] / 65536;
    };
    for (int i = 0; i < 8; ++i) G();
    // Twelve groups of 32 words fill the 384 entries, and the extra G after each group discards
    // one output.
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 8; ++j) {
        G();
        for (int m = 0; m < 4; ++m) T[32 * i + 4 * j + m] = O[m];
      }
      G();
    }
    G();
    const std::uint32_t w = O[3];
    // Sets the low bit of one entry. In the current variant the index stays below 128, where Word
    // never writes, so that entry remains odd; the DEC52 index can reach 130.
    T[(w & 0x7F) + (dec52 ? 3 : 0)] |= 1;
    I = w >> 24;
    J = (w >> 16) & 0xFF;
    K = (w >> 8) & 0xFF;
  }

  // The data word does not feed the state, so encryption and decryption step through the same
  // table changes and differ only in adding or subtracting the two table words. Both are read
  // before the table is updated, which matters when x equals J.
  std::uint32_t Word(std::uint32_t p, bool encrypt) {
    const std::uint32_t x = (K + J) % 256;
    const std::uint32_t t = T[128 + x];
    const std::uint32_t result = encrypt ? T[128 + J] + p + t : p - T[128 + J] - t;
    const std::uint32_t e = t + T[I];
    T[128 + x] = e;
    J = (J + K + t) % 256;
    I = (I + 1) % 256;
    K = e;
    return result;
  }

  TBytes Run(const TBytes& data, bool encrypt) {
    // Starting from a copy leaves a tail of one to three bytes as it was in the input.
    TBytes out = data;
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
      std::uint32_t p =
          data[i] | data[i + 1] << 8 | data[i + 2] << 16 | std::uint32_t{data[i + 3]} << 24;
      const std::uint32_t c = Word(p, encrypt);
      for (int m = 0; m < 4; ++m) out[i + m] = static_cast<std::uint8_t>(c >> (8 * m));
    }
    return out;
  }
};

TEST(SCOP, MatchesReferenceForEveryKeyLengthInPieces) {
  for (const auto variant : {scop::Variant::Current, scop::Variant::DEC52}) {
    const bool dec52 = variant == scop::Variant::DEC52;
    for (std::size_t length = 1; length <= scop::kMaxKeySize; ++length) {
      SCOPED_TRACE(testing::Message()
                   << (dec52 ? "DEC52" : "current") << ", key length " << length);
      const TBytes key = RandomTestBytes(length, static_cast<std::uint32_t>(length));
      const TBytes data = RandomTestBytes(4 * 300 + 3, static_cast<std::uint32_t>(100 + length));
      for (const bool encrypt : {true, false}) {
        ReferenceScop reference(key, dec52);
        const TBytes expected = reference.Run(data, encrypt);
        auto state = std::make_unique<scop::State>();
        scop::SetKey(*state, key.data(), key.size(), variant);
        TBytes out = data;  // in place, in pieces of whole words; the 3-byte tail stays
        // The pieces grow from one to seven words and start again. The last call gets 23 bytes,
        // five words and the tail.
        for (std::size_t pos = 0, words = 1; pos < data.size();
             pos += 4 * words, words = words % 7 + 1) {
          const std::size_t n = std::min(4 * words, data.size() - pos);
          (encrypt ? scop::Encrypt : scop::Decrypt)(*state, out.data() + pos, out.data() + pos, n);
        }
        ASSERT_EQ(out, expected);
      }
    }
  }
}

TEST(SCOP, DecryptionInvertsAndVariantsDiffer) {
  const TBytes key = RandomTestBytes(48, 1), data = RandomTestBytes(256, 2);
  TBytes results[2];
  for (const auto variant : {scop::Variant::Current, scop::Variant::DEC52}) {
    scop::State enc, dec;
    scop::SetKey(enc, key.data(), key.size(), variant);
    // The copy has to be taken before Encrypt runs, as that advances the state and decryption
    // needs the starting one.
    dec = enc;
    TBytes cipher(data.size()), plain(data.size());
    scop::Encrypt(enc, data.data(), cipher.data(), data.size());
    scop::Decrypt(dec, cipher.data(), plain.data(), cipher.size());
    EXPECT_EQ(plain, data);
    results[variant == scop::Variant::DEC52] = cipher;
  }
  EXPECT_NE(results[0], results[1]);
}

TEST(SCOP, EmptyKeyActsAsOneZeroByte) {
  scop::State a, b;
  const std::uint8_t zero = 0;
  scop::SetKey(a, nullptr, 0, scop::Variant::Current);
  scop::SetKey(b, &zero, 1, scop::Variant::Current);
  // Comparing the whole state covers the table and the indices at once, without running any data
  // through the cipher.
  EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}

TEST(SCOP, ClassesMatchTheReferenceInEveryMode) {
  for (const bool dec52 : {false, true}) {
    const TDECCipherClass cls = CipherClassNamed(dec52 ? "TCipher_SCOP_DEC52" : "TCipher_SCOP");
    ExpectContext(cls, {48, 4, 32, 1548, true, 1, 1, CipherTypeOf({ctStream, ctSymmetric})});
    for (const std::size_t length : {1, 13, 48}) {
      const TBytes key = RandomTestBytes(length, 40 + static_cast<std::uint32_t>(length));
      const TBytes data = RandomTestBytes(4 * 97, 41);
      // A new reference is built for each direction because Run leaves its table and indices
      // changed.
      EXPECT_EQ(ClassEcb(cls)(key, data, true), ReferenceScop(key, dec52).Run(data, true))
          << cls->Name;
      EXPECT_EQ(ClassEcb(cls)(key, data, false), ReferenceScop(key, dec52).Run(data, false))
          << cls->Name;
    }
    ExpectRoundTripsInAllModes(cls);
  }
}

}  // namespace
