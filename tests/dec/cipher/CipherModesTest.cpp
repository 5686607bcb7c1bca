/*
 * Drives a 16-byte AES test cipher through its chaining modes and compares the results, as
 * hexadecimal text, with two outside sources: OpenSSL for the published modes, and short
 * equation-level routines for the others. One helper sets the mode, initialises the cipher and
 * feeds a message at once or in pieces, so the same expected bytes serve one-call encoding, split
 * encoding and split decoding. Further tests call the cipher directly to fix its state
 * transitions, its feedback register, the rest of a key block, and its work in place. Where a test
 * reuses one cipher object, it relies on Init to start a fresh message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "CipherTestUtil.h"
#include "OracleCiphers.h"
#include "support/TestSupport.h"

namespace {

// A short reference of the library's own modes, straight from their equations, on the
// oracle block primitive.
struct Reference {
  // Only the key is kept here. Each mode takes the feedback by value, so one object can compute
  // several modes from the same iv.
  TBytes key;
  TBytes E(const TBytes& block) const { return OracleAesEcb(key, block); }

  // Moves the register one byte to the left: the oldest byte goes, the new one is appended, and
  // the length stays 16. The register must not be empty.
  static void ShiftIn(TBytes& f, std::uint8_t last) {
    f.erase(f.begin());
    f.push_back(last);
  }
  // Masks each byte with the first byte of the encrypted register. The byte shifted in must be
  // ciphertext in both directions, y when encoding and x when decoding, or the two sides would
  // build different registers after the first byte.
  TBytes CFB8(TBytes f, const TBytes& m, bool enc) const {
    TBytes out;
    for (std::uint8_t x : m) {
      const std::uint8_t y = x ^ E(f)[0];
      out.push_back(y);
      ShiftIn(f, enc ? y : x);
    }
    return out;
  }
  // Needs no direction flag: the key byte itself is shifted in, so the register does not depend on
  // the data and the same call both encodes and decodes.
  TBytes OFB8(TBytes f, const TBytes& m) const {
    TBytes out;
    for (std::uint8_t x : m) {
      const std::uint8_t k = E(f)[0];
      out.push_back(x ^ k);
      ShiftIn(f, k);
    }
    return out;
  }
  TBytes CFS8(TBytes f, const TBytes& m, bool enc) const {
    TBytes out;
    for (std::uint8_t x : m) {
      const std::uint8_t y = x ^ E(f)[0];
      out.push_back(y);
      const std::uint8_t c = enc ? y : x;
      // Unlike CFB8, the appended byte mixes the ciphertext with the register's last byte, which
      // is read before the shift. With a last byte of 0x0F and ciphertext 0xF0, 0xFF is appended.
      ShiftIn(f, f.back() ^ c);
    }
    return out;
  }
  // C_i = E(M_i ^ F_(i-1)), F_i = F_(i-1) ^ C_i; tail in CFS8 from F.
  TBytes CTSx(TBytes f, const TBytes& m) const {
    TBytes out;
    std::size_t i = 0;
    // Takes full blocks only and keeps i for the tail. With 20 bytes the loop runs once, i stops
    // at 16, and 4 bytes are left for the byte-wise mode.
    for (; i + 16 <= m.size(); i += 16) {
      TBytes x(m.begin() + i, m.begin() + i + 16);
      for (int j = 0; j < 16; ++j) x[j] ^= f[j];
      const TBytes c = E(x);
      for (int j = 0; j < 16; ++j) f[j] ^= c[j];
      out.insert(out.end(), c.begin(), c.end());
    }
    // For whole-block input this slice is empty and CFS8 returns nothing, so no special case is
    // needed. The tail starts from the register as the last block left it.
    const TBytes tail = CFS8(f, TBytes(m.begin() + i, m.end()), true);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  // CBC over whole blocks; tail in CFB8 from the last ciphertext block.
  TBytes CBCx(TBytes f, const TBytes& m) const {
    TBytes out;
    std::size_t i = 0;
    for (; i + 16 <= m.size(); i += 16) {
      TBytes x(m.begin() + i, m.begin() + i + 16);
      for (int j = 0; j < 16; ++j) x[j] ^= f[j];
      // The ciphertext block replaces the register instead of being mixed into it. After the loop
      // f is the last ciphertext block, or still the iv if the message is shorter than 16 bytes.
      f = E(x);
      out.insert(out.end(), f.begin(), f.end());
    }
    const TBytes tail = CFB8(f, TBytes(m.begin() + i, m.end()), true);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  // K = E(F); C = M ^ K; F = F ^ C, block by block (the last block may be partial).
  TBytes CFSx(TBytes f, const TBytes& m) const {
    TBytes out;
    for (std::size_t i = 0; i < m.size(); i += 16) {
      // The key block is computed before the inner loop changes f, so all bytes of one block are
      // masked from the same register value.
      const TBytes k = E(f);
      for (std::size_t j = 0; j < 16 && i + j < m.size(); ++j) {
        const std::uint8_t c = m[i + j] ^ k[j];
        out.push_back(c);
        // In a partial last block only the bytes in use are mixed in. This computes the encoding
        // direction only, since c is taken as the ciphertext.
        f[j] ^= c;
      }
    }
    return out;
  }
};

// Runs one message through c from a fresh Init: first the given pieces, then one call for whatever
// remains. The pieces must not add up to more than the data, or the unsigned subtraction for the
// last call would wrap around.
TBytes RunMode(TDECFormattedCipher& c, TCipherMode mode, const TBytes& key, const TBytes& iv,
               const TBytes& data, bool encode, const std::vector<std::int32_t>& pieces = {}) {
  c.SetMode(mode);
  c.Init(key, iv, 0xFF, pmNone);
  // With no padding the output is exactly as long as the input, so both buffers can share the
  // offset at.
  TBytes out(data.size());
  std::size_t at = 0;
  auto step = [&](std::size_t n) {
    if (encode)
      c.Encode(data.data() + at, out.data() + at, static_cast<std::int32_t>(n));
    else
      c.Decode(data.data() + at, out.data() + at, static_cast<std::int32_t>(n));
    at += n;
  };
  for (std::int32_t n : pieces) step(static_cast<std::size_t>(n));
  // This call is made even when nothing remains, so empty data still reaches Encode or Decode
  // once, with length 0.
  step(data.size() - at);
  return out;
}

// Random piece sizes summing to at most Total; whole blocks only when Blocks is set.
std::vector<std::int32_t> RandomPieces(std::mt19937& gen, std::size_t total, bool blocks) {
  std::vector<std::int32_t> pieces;
  std::size_t used = 0;
  while (true) {
    // A size of 0 can be drawn, so calls of length zero in the middle of a message are tried as
    // well.
    std::size_t n = gen() % 40;
    // Maps the draw to 0, 16, 32 or 48: a draw of 39 gives 39 % 4 = 3 and so 48 bytes.
    if (blocks) n = (n % 4) * 16;
    // Stopping at equality too leaves at least one byte for the caller's last call whenever total
    // is not 0. With blocks set and a total of 20, the pieces add up to 0 or 16, so a partial
    // block can only come last.
    if (used + n >= total) break;
    pieces.push_back(static_cast<std::int32_t>(n));
    used += n;
  }
  return pieces;
}

// Clusters around the block boundaries, such as 15, 16, 17 and 31, 32, 33. Modes held to whole
// blocks run only 0, 16, 32 and 48 of these.
const std::size_t kLengths[] = {0, 1, 5, 15, 16, 17, 31, 32, 33, 48, 63, 100, 255, 1000};

TEST(CipherModes, PublishedModesMatchOpenSSL) {
  struct Case {
    TCipherMode mode;
    const EVP_CIPHER* evp;
    // Restricts ECBx and CBCx to multiples of 16. For CBCx a partial tail follows the library's
    // own rule, which the next test covers, and has no counterpart in the OpenSSL call.
    bool wholeBlocks;
  };
  const Case cases[] = {{cmECBx, EVP_aes_128_ecb(), true},
                        {cmCBCx, EVP_aes_128_cbc(), true},
                        {cmCFB8, EVP_aes_128_cfb8(), false},
                        {cmCFBx, EVP_aes_128_cfb128(), false},
                        {cmOFBx, EVP_aes_128_ofb(), false}};
  std::mt19937 gen(7);
  TTestCipher_OracleAES c;
  for (const Case& k : cases) {
    for (std::size_t length : kLengths) {
      if (k.wholeBlocks && length % 16 != 0) continue;
      const TBytes key = RandomTestBytes(16, gen());
      const TBytes iv = RandomTestBytes(16, gen());
      const TBytes plain = RandomTestBytes(length, gen());
      // ECB takes no iv, so an empty one is passed, which OpenSSLCrypt hands on as a null pointer.
      const TBytes expected =
          OpenSSLCrypt(k.evp, key, k.mode == cmECBx ? TBytes{} : iv, plain, true);
      SCOPED_TRACE(CipherModeName(k.mode) + " length " + std::to_string(length));
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, plain, true)), ToUpperHex(expected));
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, plain, true,
                                   RandomPieces(gen, length, k.wholeBlocks))),
                ToUpperHex(expected));
      // Decodes OpenSSL's bytes, not the cipher's own output, so an error made alike in both
      // directions cannot cancel out.
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, expected, false,
                                   RandomPieces(gen, length, k.wholeBlocks))),
                ToUpperHex(plain));
    }
  }
}

TEST(CipherModes, LibraryModesMatchTheirEquations) {
  std::mt19937 gen(11);
  TTestCipher_OracleAES c;
  for (std::size_t length : kLengths) {
    const TBytes key = RandomTestBytes(16, gen());
    const TBytes iv = RandomTestBytes(16, gen());
    const TBytes plain = RandomTestBytes(length, gen());
    const Reference ref{key};
    struct Case {
      TCipherMode mode;
      TBytes expected;
      bool anySplit;  // continuable at any byte (else only whole blocks before the end)
    };
    // CTSx and CBCx switch to a byte-wise tail at the first partial block, and that ends the
    // message, so their pieces must be multiples of 16 up to the last call. The other three carry
    // on from any byte.
    const Case cases[] = {{cmCTSx, ref.CTSx(iv, plain), false},
                          {cmCBCx, ref.CBCx(iv, plain), false},
                          {cmCFS8, ref.CFS8(iv, plain, true), true},
                          {cmCFSx, ref.CFSx(iv, plain), true},
                          {cmOFB8, ref.OFB8(iv, plain), true}};
    for (const Case& k : cases) {
      SCOPED_TRACE(CipherModeName(k.mode) + " length " + std::to_string(length));
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, plain, true)), ToUpperHex(k.expected));
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, plain, true,
                                   RandomPieces(gen, length, !k.anySplit))),
                ToUpperHex(k.expected));
      EXPECT_EQ(ToUpperHex(RunMode(c, k.mode, key, iv, k.expected, false,
                                   RandomPieces(gen, length, !k.anySplit))),
                ToUpperHex(plain));
    }
  }
}

// With one buffer for source and destination, decoding overwrites ciphertext that the feedback
// still needs, so it has to be kept before the write. Length 77 adds a 13-byte tail after four
// blocks, and the longer lengths cover runs of many blocks.
TEST(CipherModes, DecodingInPlaceEqualsDecodingAside) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 1), iv = RandomTestBytes(16, 2);
  for (TCipherMode mode :
       {cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, cmCFS8, cmCFSx, cmECBx}) {
    for (std::size_t length : {16u, 64u, 1024u, 16u * 40u, 77u}) {
      if (mode == cmECBx && length % 16 != 0) continue;
      SCOPED_TRACE(CipherModeName(mode) + " length " + std::to_string(length));
      const TBytes plain = RandomTestBytes(length, static_cast<std::uint32_t>(length));
      const TBytes cipher = RunMode(c, mode, key, iv, plain, true);
      TBytes inPlace = cipher;
      // Only Init is repeated: the mode is still the one RunMode set just above.
      c.Init(key, iv, 0xFF, pmNone);
      c.Decode(inPlace.data(), inPlace.data(), static_cast<std::int32_t>(length));
      EXPECT_EQ(ToUpperHex(inPlace), ToUpperHex(plain));
      EXPECT_EQ(ToUpperHex(RunMode(c, mode, key, iv, cipher, false)), ToUpperHex(plain));
      // Encoding in place too.
      TBytes encoded = plain;
      c.Init(key, iv, 0xFF, pmNone);
      c.Encode(encoded.data(), encoded.data(), static_cast<std::int32_t>(length));
      EXPECT_EQ(ToUpperHex(encoded), ToUpperHex(cipher));
    }
  }
}

// After two blocks the register must be iv ^ C1 ^ C2. Plain CBC would hold C2 alone.
TEST(CipherModes, CTSxFeedbackAccumulatesCiphertext) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 3), iv = RandomTestBytes(16, 4);
  const TBytes cipher = RunMode(c, cmCTSx, key, iv, RandomTestBytes(32, 5), true);
  EXPECT_EQ(c.State(), csEncode);
  TBytes f = iv;
  for (int j = 0; j < 16; ++j) f[j] ^= cipher[j] ^ cipher[16 + j];
  EXPECT_EQ(ToUpperHex(c.Feedback()), ToUpperHex(f));
}

TEST(CipherModes, PartialFinalBlockEndsTheMessage) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 3), iv = RandomTestBytes(16, 4);
  for (TCipherMode mode : {cmCBCx, cmCTSx}) {
    // Length 4 has no whole block at all, while 20 has one block and then a tail of 4. Both must
    // end the message.
    for (std::size_t length : {4u, 20u}) {
      RunMode(c, mode, key, iv, TBytes(length, 1), true);
      EXPECT_EQ(c.State(), csPadded);
      std::uint8_t b[16] = {};
      // Even a full block is refused now, in either direction. The next RunMode works again
      // because its Init starts a new message.
      ExpectError<EDECCipherException>([&] { c.Encode(b, b, 16); },
                                       "Cipher has already been padded, cannot process message");
      ExpectError<EDECCipherException>([&] { c.Decode(b, b, 16); },
                                       "Cipher has already been padded, cannot process message");
      RunMode(c, mode, key, iv, TBytes(length, 1), false);
      EXPECT_EQ(c.State(), csPadded);
    }
  }
}

TEST(CipherModes, ECBxRefusesPartialBlocksAfterWritingTheWholeOnes) {
  TTestCipher_OracleAES c;
  c.SetMode(cmECBx);
  c.Init(RandomTestBytes(16, 1), {}, 0xFF, pmNone);
  const TBytes plain = RandomTestBytes(20, 2);
  // Filled with zeros so that the check of the last four bytes can show they were not written.
  TBytes out(20, 0);
  ExpectError<EDECCipherException>([&] { c.Encode(plain.data(), out.data(), 20); },
                                   "Message length for mode cmECBx must be a multiple of 16 bytes");
  EXPECT_EQ(c.State(), csPadded);
  EXPECT_EQ(
      ToUpperHex(TBytes(out.begin(), out.begin() + 16)),
      ToUpperHex(OracleAesEcb(RandomTestBytes(16, 1), TBytes(plain.begin(), plain.begin() + 16))));
  EXPECT_EQ(ToUpperHex(TBytes(out.begin() + 16, out.end())), "00000000");
}

// A stream cipher in this mode has no block limit: 37 bytes are accepted and the state stays
// csEncode instead of csPadded. The result must equal a single direct call of DoEncodeOnce over
// the same length.
TEST(CipherModes, ECBxOfAStreamCipherIsOneCallOverAnyLength) {
  TTestCipher_ToyStream stream;
  stream.SetMode(cmECBx);
  stream.Init(TBytes{1, 2, 3}, {}, 0xFF, pmNone);
  TBytes data(37, 0);
  stream.Encode(data.data(), data.data(), 37);
  EXPECT_EQ(stream.State(), csEncode);
  TTestCipher_ToyStream direct;
  direct.Init(TBytes{1, 2, 3}, {}, 0xFF, pmNone);
  // The vector preparation of Init ran on the key schedule's backup, so the key stream
  // restarts from zero for the message.
  TBytes expected(37, 0);
  direct.DoEncodeOnce(expected.data(), expected.data(), 37);
  EXPECT_EQ(ToUpperHex(data), ToUpperHex(expected));
}

TEST(CipherModes, FeedbackModesRememberTheRestOfTheKeyBlock) {
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 8), iv = RandomTestBytes(16, 9);
  const TBytes plain = RandomTestBytes(40, 10);
  for (TCipherMode mode : {cmCFBx, cmOFBx, cmCFSx}) {
    SCOPED_TRACE(CipherModeName(mode));
    const TBytes whole = RunMode(c, mode, key, iv, plain, true);
    // 16 bytes at once leave the whole key block used up; 5 + 11 wrap around to 0.
    c.Init(key, iv, 0xFF, pmNone);
    TBytes out(40);
    c.Encode(plain.data(), out.data(), 16);
    // The index counts the used bytes of the current key block. Here it stays at 16 and the next
    // call has to make a new block, while the split 5 + 11 below stores 0 at the same point of the
    // message. Both must continue with the same key stream.
    EXPECT_EQ(c.BufferIndex(), 16);
    c.Encode(plain.data() + 16, out.data() + 16, 24);
    EXPECT_EQ(ToUpperHex(out), ToUpperHex(whole));
    c.Init(key, iv, 0xFF, pmNone);
    c.Encode(plain.data(), out.data(), 5);
    EXPECT_EQ(c.BufferIndex(), 5);
    c.Encode(plain.data() + 5, out.data() + 5, 11);
    EXPECT_EQ(c.BufferIndex(), 0);
    c.Encode(plain.data() + 16, out.data() + 16, 24);
    EXPECT_EQ(ToUpperHex(out), ToUpperHex(whole));
    // Although 40 bytes end 8 bytes into a block, the message stays open, unlike a partial block
    // in CBCx or CTSx.
    EXPECT_EQ(c.State(), csEncode);
    // A new Init drops the rest of the old key block.
    c.Init(key, iv, 0xFF, pmNone);
    // The message before stopped inside a key block. Had its remaining bytes been used, the very
    // first output bytes would differ from whole.
    c.Encode(plain.data(), out.data(), 40);
    EXPECT_EQ(ToUpperHex(out), ToUpperHex(whole));
  }
}

// Walks one object through its states: data is refused before Init, the first call fixes the
// direction, and the opposite direction is refused until Done.
TEST(CipherModes, StateMachine) {
  TTestCipher_OracleAES c;
  std::uint8_t b[16] = {};
  const char* invalid = "Cipher is not in valid state for this action";
  ExpectError<EDECCipherException>([&] { c.Encode(b, b, 16); }, invalid);
  ExpectError<EDECCipherException>([&] { c.Decode(b, b, 16); }, invalid);
  c.Init(RandomTestBytes(16, 1), {}, 0xFF, pmNone);
  EXPECT_EQ(c.State(), csInitialized);
  c.Encode(b, b, 16);
  EXPECT_EQ(c.State(), csEncode);
  ExpectError<EDECCipherException>([&] { c.Decode(b, b, 16); }, invalid);
  c.Done();
  EXPECT_EQ(c.State(), csDone);
  // Done is enough to change direction: the key stays loaded and no new Init is needed.
  c.Decode(b, b, 16);
  EXPECT_EQ(c.State(), csDecode);
  ExpectError<EDECCipherException>([&] { c.Encode(b, b, 16); }, invalid);
  // A failed Init leaves the cipher unusable until the next successful one.
  ExpectError<EDECCipherException>([&] { c.Init(TBytes(17, 1), {}, 0xFF, pmNone); },
                                   "Keymaterial is too large for use (Security Issue)");
  EXPECT_EQ(c.State(), csNew);
  ExpectError<EDECCipherException>([&] { c.Encode(b, b, 16); }, invalid);
}

// Directly after Init, SetMode leaves the state alone. Once data has been processed it acts like
// Done: the state becomes csDone and the feedback returns to the iv.
TEST(CipherModes, ChangingModeFinishesARunningMessageOnly) {
  TTestCipher_OracleAES c;
  const TBytes iv = RandomTestBytes(16, 2);
  c.Init(RandomTestBytes(16, 1), iv, 0xFF, pmNone);
  c.SetMode(cmCBCx);
  EXPECT_EQ(c.State(), csInitialized);
  std::uint8_t b[16] = {};
  c.Encode(b, b, 16);
  // Proves that the feedback has moved away from the iv, without which the last check of this test
  // would hold even if nothing were reset.
  EXPECT_NE(ToUpperHex(c.Feedback()), ToUpperHex(iv));
  c.SetMode(cmCFBx);
  EXPECT_EQ(c.State(), csDone);
  EXPECT_EQ(ToUpperHex(c.Feedback()), ToUpperHex(iv));
}

}  // namespace
