/*
 * Tests the five legacy XOR ciphers inside the process, against worked bytes and against the
 * closed-form sequences of the test support. Each cipher XORs its data with a repeating sequence
 * made from the key, so what matters is the position in that sequence: Init consumes one byte of
 * it for the vector, and Done brings it back to the start. The tests follow that position through
 * single calls, streams, cipher modes and the MAC, and also check key validation and class
 * registration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dec/core/DECStreamChunk.h"
#include "dec/core/DECUtil.h"
#include "legacy/MorvexLegacyRegistration.h"
#include "legacy/MorvexOldCiphers.h"
#include "platform/Stream.h"
#include "support/LegacyReference.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

// Joins a cipher class to the version by which LegacySequence and RandomKey know it.
struct TLegacyCipher {
  TDECCipherClass Class;
  TLegacyVersion Version;
};

const TLegacyCipher kCiphers[] = {
    {&TCipher_HlxMorvex20::ClassDesc, TLegacyVersion::V20},
    {&TCipher_HlxMorvex21::ClassDesc, TLegacyVersion::V21},
    {&TCipher_HlxMorvex22::ClassDesc, TLegacyVersion::V22},
    {&TCipher_HlxMorvex30::ClassDesc, TLegacyVersion::V30},
    {&TCipher_HlxMorvex32::ClassDesc, TLegacyVersion::V32},
};

// SetMode comes before Init, and Init gets an empty vector with filler 0xFF, the byte the vector
// test below counts on. The key is passed as raw text: a numeric key is its decimal digits.
std::unique_ptr<TDECFormattedCipher> Ready(TDECCipherClass cls, const std::string& key,
                                           TCipherMode mode = cmECBx) {
  std::unique_ptr<TDECFormattedCipher> cipher = CreateFormattedCipher(cls);
  cipher->SetMode(mode);
  cipher->Init(RawByteString(key), RawByteString(), 0xFF, pmNone);
  return cipher;
}

// Takes a new cipher per call, so the data starts at sequence byte 0.
TBytes Encoded(TDECCipherClass cls, const std::string& key, const TBytes& data) {
  return Ready(cls, key)->EncodeBytes(data);
}

// Key material each version accepts, drawn from Seed.
std::string RandomKey(TLegacyVersion version, std::uint32_t seed) {
  const TBytes r = RandomTestBytes(41, seed);
  switch (version) {
    case TLegacyVersion::V20:
      return "";
    case TLegacyVersion::V21:
      // A byte of 255 gives 1 + 0 = 1, so the key stays within 1 to 255; version 2.2 below also
      // reaches 256.
      return std::to_string(1 + r[0] % 255);
    case TLegacyVersion::V22:
      return std::to_string(1 + r[0]);
    default:
      // r[0] picks the length and the key follows it: at most 1 + 39 = 40 bytes, which ends
      // exactly at the 41 drawn.
      return std::string(r.begin() + 1, r.begin() + 2 + r[0] % 40);
  }
}

TEST(MorvexOldCiphers, WorkedSequences) {
  // Zero data shows the sequence itself. Key 255 gives ff, then wraps to 00; the data 00 00 01
  // with key x gives 78 78 79, as 0x78 ^ 0x01 = 0x79.
  const struct {
    TDECCipherClass Class;
    std::string Key, Data, Expected;
  } cases[] = {
      {&TCipher_HlxMorvex20::ClassDesc, "", "000000", "000102"},
      {&TCipher_HlxMorvex20::ClassDesc, "", "ff10", "ff11"},
      {&TCipher_HlxMorvex21::ClassDesc, "7", "00000000", "0708090a"},
      {&TCipher_HlxMorvex21::ClassDesc, "255", "0000", "ff00"},
      {&TCipher_HlxMorvex22::ClassDesc, "1", "00", "01"},
      {&TCipher_HlxMorvex30::ClassDesc, "abc", "00000000", "61626361"},
      {&TCipher_HlxMorvex32::ClassDesc, "abc", "00000000", "62636362"},
      {&TCipher_HlxMorvex32::ClassDesc, "x", "000001", "787879"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToHex(Encoded(c.Class, c.Key, FromHex(c.Data))), c.Expected) << c.Class->Name;

  // 256 bytes long: data byte 256 meets the first sequence byte again.
  const TBytes zeros(258, 0);
  const TBytes k7 = Encoded(&TCipher_HlxMorvex21::ClassDesc, "7", zeros);
  // Byte 254 is (7 + 254) mod 256 = 5, and byte 256 is 7 again.
  EXPECT_EQ(ToHex(TByteView(k7).subspan(254)), "05060708");
  const TBytes plain = Encoded(&TCipher_HlxMorvex20::ClassDesc, "", zeros);
  EXPECT_EQ(ToHex(TByteView(plain).subspan(254)), "feff0001");
  // The upper limit of 2.2 wraps to the 2.0 sequence.
  EXPECT_EQ(Encoded(&TCipher_HlxMorvex22::ClassDesc, "256", zeros), plain);
}

// The vector register is the encryption of one 0xFF byte, which consumes the last sequence
// byte; the data then starts at sequence byte 0.
TEST(MorvexOldCiphers, InitConsumesTheLastSequenceByteForTheVector) {
  // With key 10 the sequence counts up from 10, and its last byte is (10 + 255) mod 256 = 9.
  const struct {
    TDECCipherClass Class;
    std::string Key;
    std::uint8_t Vector;
  } cases[] = {
      {&TCipher_HlxMorvex20::ClassDesc, "", 0xFF ^ 0xFF},
      {&TCipher_HlxMorvex21::ClassDesc, "10", 0xFF ^ 9},
      {&TCipher_HlxMorvex30::ClassDesc, "abc", 0xFF ^ 'c'},
      {&TCipher_HlxMorvex32::ClassDesc, "abd", 0xFF ^ 'd'},
  };
  for (const auto& c : cases) {
    const auto cipher = Ready(c.Class, c.Key);
    EXPECT_EQ(ToHex(cipher->InitVector()), ToHex(TBytes{c.Vector})) << c.Class->Name;
    EXPECT_EQ(ToHex(cipher->Feedback()), ToHex(TBytes{c.Vector})) << c.Class->Name;
  }
}

TEST(MorvexOldCiphers, StreamsAgreeWithTheClosedFormInAnyChunkSize) {
  const std::int32_t saved = StreamChunkSize;
  // Covers the empty stream, and lengths on either side of the 256-byte period and of the largest
  // chunk, 8192.
  const std::size_t lengths[] = {0, 1, 2, 39, 255, 256, 257, 1000, 8191, 8192, 8193, 20000};
  std::uint32_t seed = 100;
  for (const TLegacyCipher& c : kCiphers) {
    for (std::size_t length : lengths) {
      const std::string key = RandomKey(c.Version, seed++);
      const TBytes data = RandomTestBytes(length, seed++);
      const TBytes expected = XorWithSequence(data, LegacySequence(c.Version, key));
      for (std::int32_t chunk : {1, 7, 256, 8192}) {
        StreamChunkSize = chunk;
        const auto cipher = Ready(c.Class, key);
        TMemoryStream plain(data), encrypted;
        cipher->EncodeStream(plain, encrypted, plain.Size());
        ASSERT_EQ(encrypted.Bytes(), expected) << c.Class->Name << " " << length << " " << chunk;
        // Without Done the decoding would go on in the sequence where the encoding stopped.
        cipher->Done();
        TMemoryStream decrypted;
        encrypted.SetPosition(0);
        cipher->DecodeStream(encrypted, decrypted, encrypted.Size());
        EXPECT_EQ(decrypted.Bytes(), data) << c.Class->Name << " " << length << " " << chunk;
      }
    }
  }
  StreamChunkSize = saved;
}

// A message after Done starts again at sequence byte 0, in every mode a one-byte stream
// cipher allows, however the message is cut into calls.
TEST(MorvexOldCiphers, EveryModeRoundTripsInPiecesAndRestartsAfterDone) {
  const TBytes message = RandomTestBytes(700, 9);
  // Cuts are end offsets in rising order, not lengths: {1, 100, 356} on 700 bytes makes pieces of
  // 1, 99, 256 and 344. They are taken by value because the total size is added as the last one.
  auto run = [&](TDECFormattedCipher& cipher, const TBytes& input, std::vector<std::size_t> cuts,
                 bool encoding) {
    TBytes output(input.size());
    std::size_t at = 0;
    cuts.push_back(input.size());
    for (std::size_t cut : cuts) {
      const auto n = static_cast<std::int32_t>(cut - at);
      if (encoding)
        cipher.Encode(input.data() + at, output.data() + at, n);
      else
        cipher.Decode(input.data() + at, output.data() + at, n);
      at = cut;
    }
    return output;
  };
  for (const TLegacyCipher& c : kCiphers) {
    const std::string key = RandomKey(c.Version, 77);
    // cmGCM is left out of the range: it needs a 16-byte block, and SetMode alone refuses it
    // below, without an Init.
    for (int m = cmCTSx; m <= cmECBx; ++m) {
      const auto mode = static_cast<TCipherMode>(m);
      const auto encoder = Ready(c.Class, key, mode);
      const TBytes first = run(*encoder, message, {1, 100, 356}, true);
      encoder->Done();
      // The same object, used again after Done and cut differently, must repeat the first result.
      EXPECT_EQ(run(*encoder, message, {300}, true), first) << c.Class->Name << " " << m;
      EXPECT_NE(first, message) << c.Class->Name << " " << m;

      const auto decoder = Ready(c.Class, key, mode);
      EXPECT_EQ(run(*decoder, first, {699}, false), message) << c.Class->Name << " " << m;
      decoder->Done();
      EXPECT_EQ(run(*decoder, first, {2, 3, 5}, false), message) << c.Class->Name << " " << m;
    }
    const auto cipher = CreateFormattedCipher(c.Class);
    ExpectError<EDECCipherException>([&] { cipher->SetMode(cmGCM); },
                                     "Block size must be 128 bit for selected mode cmGCM");
  }
}

// Done encrypts the feedback as the first byte of the next message would be encrypted.
TEST(MorvexOldCiphers, TheMacMeetsTheFirstSequenceByte) {
  const auto cipher = Ready(&TCipher_HlxMorvex30::ClassDesc, "key", cmCBCx);
  // The five bytes use k, e, y, k, e, so a sequence that simply ran on would meet y in the MAC and
  // not k.
  cipher->EncodeBytes(TBytes(5, 0x33));
  const std::uint8_t feedback = cipher->Feedback()[0];
  EXPECT_EQ(ToHex(cipher->CalcMACBytes()),
            ToHex(TBytes{static_cast<std::uint8_t>(feedback ^ 'k')}));
}

TEST(MorvexOldCiphers, KeyChecks) {
  const auto* v20 = &TCipher_HlxMorvex20::ClassDesc;
  const auto* v21 = &TCipher_HlxMorvex21::ClassDesc;
  const auto* v22 = &TCipher_HlxMorvex22::ClassDesc;
  const std::string range21 = "Key must be a number between 1 and 255";
  const std::string range22 = "Key must be a number between 1 and 256";
  const std::string noKey = "No Keymaterial given (Security Issue)";
  // The text must be a whole decimal number: a plus sign is accepted, a leading blank or a
  // trailing letter is not. 2147483648 does not fit 32 signed bits and gets the same range
  // message. An empty key is refused by the cipher layer with a message of its own.
  const struct {
    TDECCipherClass Class;
    std::string Key;
    std::string Message;  // empty: accepted
    bool CipherLayer;     // raised as EDECCipherException, else as EDECException itself
  } cases[] = {
      {v20, "", "", false},
      {v20, "1", "Keymaterial is too large for use (Security Issue)", true},
      {v21, "1", "", false},
      {v21, "255", "", false},
      {v21, "+9", "", false},
      {v21, "0", range21, false},
      {v21, "256", range21, false},
      {v21, "-1", range21, false},
      {v21, "-2147483648", range21, false},
      {v21, "2147483648", range21, false},
      {v21, "abc", range21, false},
      {v21, " 5", range21, false},
      {v21, "5x", range21, false},
      {v21, "", noKey, true},
      {v22, "256", "", false},
      {v22, "257", range22, false},
      {v22, "0", range22, false},
      {&TCipher_HlxMorvex30::ClassDesc, "", noKey, true},
      {&TCipher_HlxMorvex32::ClassDesc, "", noKey, true},
  };
  for (const auto& c : cases) {
    const auto cipher = CreateFormattedCipher(c.Class);
    cipher->SetMode(cmECBx);
    try {
      cipher->Init(RawByteString(c.Key), RawByteString(), 0xFF, pmNone);
      EXPECT_EQ(c.Message, "") << c.Class->Name << " accepted " << c.Key;
      EXPECT_EQ(cipher->State(), csInitialized);
    } catch (const EDECException& e) {
      // An accepted row has an empty message, so an exception there fails this comparison.
      EXPECT_EQ(e.what(), c.Message) << c.Class->Name << " " << c.Key;
      // One handler catches the base exception and the cipher layer's own kind; the cast tells
      // them apart.
      EXPECT_EQ(dynamic_cast<const EDECCipherException*>(&e) != nullptr, c.CipherLayer)
          << c.Class->Name << " " << c.Key;
      // A refused key leaves nothing to encrypt with.
      EXPECT_EQ(cipher->State(), csNew);
      std::uint8_t b = 0;
      EXPECT_THROW(cipher->Encode(&b, &b, 1), EDECCipherException);
    }
  }
}

TEST(MorvexOldCiphers, AnotherInitReplacesTheWholeSequence) {
  const auto cipher = Ready(&TCipher_HlxMorvex30::ClassDesc, "abcdef");
  cipher->EncodeBytes(TBytes(3, 0));
  cipher->Init(RawByteString("xy"), RawByteString(), 0xFF, pmNone);
  // The sequence starts at x and has period 2; no byte or position of abcdef remains.
  EXPECT_EQ(ToHex(cipher->EncodeBytes(TBytes(5, 0))), "7879787978");
}

TEST(MorvexOldCiphers, RegisteredAfterTheCatalogueAsStreamCiphers) {
  const std::vector<std::string> names = TDECCipher::ClassList().GetClassList();
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(names.end() - 5, names.end()),
      (std::vector<std::string>{"TCipher_HlxMorvex20", "TCipher_HlxMorvex21", "TCipher_HlxMorvex22",
                                "TCipher_HlxMorvex30", "TCipher_HlxMorvex32"}));
  RegisterLegacyCiphers();
  EXPECT_EQ(TDECCipher::ClassList().Count(), names.size()) << "registered twice";
  // These base classes can be inherited from but not looked up by name.
  for (const char* abstract : {"TCipher_RepeatingXorSequence", "TCipher_HlxMorvexOldCipher"})
    EXPECT_THROW(TDECCipher::ClassByName(abstract), EDECClassNotRegisteredException) << abstract;
  for (const TLegacyCipher& c : kCiphers) {
    EXPECT_EQ(TDECCipher::ClassByName(c.Class->ShortName()), c.Class);
    EXPECT_TRUE(c.Class->InheritsFrom(&TCipher_HlxMorvexOldCipher::ClassDesc));
    EXPECT_TRUE(c.Class->InheritsFrom(&TCipher_RepeatingXorSequence::ClassDesc));
    EXPECT_TRUE(c.Class->LegacyXorSequence);
    const TCipherContext context = c.Class->Context();
    // Version 2.0 takes no key, so one byte already exceeds its size of 0; the others have the
    // largest signed 32-bit value, in effect no limit.
    EXPECT_EQ(context.KeySize, c.Version == TLegacyVersion::V20 ? 0 : 2147483647);
    EXPECT_EQ(context.BlockSize, 1);
    EXPECT_EQ(context.BufferSize, 1);
    EXPECT_EQ(context.AdditionalBufferSize, 0);
    EXPECT_EQ(context.CipherType, CipherTypeOf({ctStream, ctSymmetric}));
  }
}

}  // namespace
