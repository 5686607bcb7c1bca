/*
 * Tests the layers built on the raw cipher: byte arrays with padding, streams, files, strings with
 * a text format, and the single-block and MAC calls. A fixture supplies one AES cipher with a
 * constant key and iv, and its Init comes before each new message because a finished one can leave
 * the cipher closed to more data. Byte arrays are checked against OpenSSL, and streams against
 * byte arrays. Progress callbacks are recorded as tuples and compared in order, and the global
 * chunk size is changed only through a scoped guard.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "CipherTestUtil.h"
#include "OracleCiphers.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/format/DECFormat.h"
#include "platform/Stream.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

using Report = std::tuple<std::int64_t, std::int64_t, TDECProgressState>;

struct Recorder {
  std::vector<Report> reports;
  // The callback captures this, so the Recorder must outlive each call that reports to it. Reports
  // pile up until a test clears them.
  TDECProgressEvent Event() {
    return [this](std::int64_t end, std::int64_t pos, TDECProgressState state) {
      reports.emplace_back(end, pos, state);
    };
  }
};

constexpr auto kStarted = TDECProgressState::Started;
constexpr auto kProcessing = TDECProgressState::Processing;
constexpr auto kFinished = TDECProgressState::Finished;

// Restores StreamChunkSize at the end of a test.
struct ChunkSize {
  // Saves the old size before the body overwrites it. The destructor also runs when a test leaves
  // early, so the changed global does not reach later tests.
  explicit ChunkSize(std::int32_t size) : saved(StreamChunkSize) { StreamChunkSize = size; }
  ~ChunkSize() { StreamChunkSize = saved; }
  std::int32_t saved;
};

class FormattedCipher : public ::testing::Test {
 protected:
  // Key and iv are the same each time, so calling this again is all that is needed to decode what
  // was just encoded.
  void Init(TCipherMode mode, TPaddingMode padding) {
    c.SetMode(mode);
    c.Init(key, iv, 0xFF, padding);
  }
  TTestCipher_OracleAES c;
  const TBytes key = RandomTestBytes(16, 1);
  const TBytes iv = RandomTestBytes(16, 2);
};

TEST_F(FormattedCipher, BytesWithPadding) {
  const TBytes plain = RandomTestBytes(21, 3);
  Init(cmCBCx, pmPKCS7);
  // 21 bytes need 11 more to fill two blocks, so the result is 32 bytes long. The expected value
  // is padded by hand because OpenSSLCrypt adds nothing.
  const TBytes cipher = c.EncodeBytes(plain);
  EXPECT_EQ(ToUpperHex(cipher), ToUpperHex(OpenSSLCrypt(EVP_aes_128_cbc(), key, iv,
                                                        PKCS7Padding.AddPadding(plain, 16), true)));
  Init(cmCBCx, pmPKCS7);
  EXPECT_EQ(ToUpperHex(c.DecodeBytes(cipher)), ToUpperHex(plain));
  Init(cmCBCx, pmPKCS7);
  // A padded message has at least one block, so empty input cannot be valid here. Without padding,
  // an empty message is simply empty and leaves the cipher as Init set it.
  ExpectError<EDECCipherException>([&] { c.DecodeBytes({}); }, "Invalid TPKCS7Padding padding");
  Init(cmCBCx, pmNone);
  EXPECT_TRUE(c.EncodeBytes({}).empty());
  EXPECT_EQ(c.State(), csInitialized);
  // A PKCS #5 padding on a 16-byte block cannot be added.
  Init(cmCBCx, pmPKCS5);
  ExpectError<EDECCipherException>([&] { c.EncodeBytes(plain); },
                                   "Unsupported block size of 16 for TPKCS5Padding padding");
}

TEST_F(FormattedCipher, StreamsMatchBytesInEveryModeAndPadding) {
  // 100 is not a multiple of 16, so seven blocks are used. Lengths 111, 112 and 113 then lie
  // around the first chunk boundary, and 500 takes four full chunks and a rest of 52.
  const ChunkSize chunk(100);  // rounded up to 112
  for (TCipherMode mode :
       {cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, cmCFS8, cmCFSx, cmECBx}) {
    for (TPaddingMode padding : {pmNone, pmPKCS7, pmANSI_X9_23, pmISO7816}) {
      for (std::size_t length : {0u, 1u, 111u, 112u, 113u, 500u}) {
        // ECBx has no rule for a partial block, so without padding only multiples of 16 can be
        // encoded.
        if (mode == cmECBx && padding == pmNone && length % 16 != 0) continue;
        SCOPED_TRACE(CipherModeName(mode) + " " + PaddingModeName(padding) + " " +
                     std::to_string(length));
        const TBytes plain = RandomTestBytes(length, static_cast<std::uint32_t>(length));
        Init(mode, padding);
        const TBytes expected = c.EncodeBytes(plain);
        Init(mode, padding);
        TMemoryStream in(plain), out;
        c.EncodeStream(in, out, -1);
        EXPECT_EQ(ToUpperHex(out.Bytes()), ToUpperHex(expected));
        Init(mode, padding);
        TMemoryStream back(out.Bytes()), decoded;
        // Only the end of the last chunk may be taken as padding. With PKCS #7, 112 bytes encode
        // to 128, so the second chunk is nothing but padding and must yield no output.
        c.DecodeStream(back, decoded, -1);
        EXPECT_EQ(ToUpperHex(decoded.Bytes()), ToUpperHex(plain));
      }
    }
  }
}

TEST_F(FormattedCipher, EmptyStreams) {
  Recorder r;
  TMemoryStream in, out;
  // Encoding with a padding writes one whole padding block.
  Init(cmCTSx, pmPKCS7);
  c.EncodeStream(in, out, 0, r.Event());
  TBytes expected(16);
  // The message is a single block of sixteen 0x10 bytes, and CTSx mixes the iv into it before
  // encrypting, hence the XOR.
  for (int i = 0; i < 16; ++i) expected[i] = static_cast<std::uint8_t>(0x10 ^ iv[i]);
  EXPECT_EQ(ToUpperHex(out.Bytes()), ToUpperHex(OracleAesEcb(key, expected)));
  EXPECT_EQ(r.reports,
            (std::vector<Report>{{0, 0, kStarted}, {0, 0, kProcessing}, {0, 0, kFinished}}));
  // Without padding, and when decoding, nothing is read, written or reported.
  for (bool encode : {true, false}) {
    // The decoding case keeps the padding on purpose: an empty stream is accepted here, whereas
    // DecodeBytes raises for empty input.
    Init(cmCTSx, encode ? pmNone : pmPKCS7);
    r.reports.clear();
    TMemoryStream empty, none;
    if (encode)
      c.EncodeStream(empty, none, 0, r.Event());
    else
      c.DecodeStream(empty, none, 0, r.Event());
    EXPECT_EQ(none.Size(), 0);
    EXPECT_TRUE(r.reports.empty());
  }
}

TEST_F(FormattedCipher, ChunksAndProgress) {
  Recorder r;
  // 10000 bytes: 8192 and 1808, both whole blocks, so CBCx stays continuable.
  Init(cmCBCx, pmNone);
  TMemoryStream in(RandomTestBytes(10000, 4)), out;
  c.EncodeStream(in, out, 10000, r.Event());
  EXPECT_EQ(out.Size(), 10000);
  // 10000 is 625 blocks, so no partial block has closed the message and more data could follow.
  EXPECT_EQ(c.State(), csEncode);
  EXPECT_EQ(r.reports, (std::vector<Report>{{10000, 0, kStarted},
                                            {10000, 8192, kProcessing},
                                            {10000, 10000, kProcessing},
                                            {10000, 10000, kFinished}}));
  // 8192 bytes with PKCS #7: one piece, a whole padding block added.
  Init(cmCBCx, pmPKCS7);
  TMemoryStream in2(RandomTestBytes(8192, 5)), out2;
  c.EncodeStream(in2, out2, -1);
  // 8192 + 16: the extra block must be added even though the data ends exactly on the chunk size.
  EXPECT_EQ(out2.Size(), 8208);
  // The end value is absolute, the position relative to the start.
  Init(cmCTSx, pmNone);
  r.reports.clear();
  // Declared only now because the parts above rely on the default chunk size. It stays in force to
  // the end of the test.
  const ChunkSize chunk(300);  // rounded up to 304
  TMemoryStream in3(RandomTestBytes(1000, 6)), out3;
  // Starting at 100 leaves 900 bytes, read as 304, 304 and 292. The closing report then gives the
  // end value 1000 as its position, not the 900 bytes processed.
  in3.SetPosition(100);
  c.EncodeStream(in3, out3, -1, r.Event());
  EXPECT_EQ(out3.Size(), 900);
  EXPECT_EQ(r.reports, (std::vector<Report>{{1000, 0, kStarted},
                                            {1000, 304, kProcessing},
                                            {1000, 608, kProcessing},
                                            {1000, 900, kProcessing},
                                            {1000, 1000, kFinished}}));
}

TEST_F(FormattedCipher, FailuresMidStream) {
  Recorder r;
  // An invalid padding in the last piece: the earlier pieces stay written.
  Init(cmCBCx, pmPKCS7);
  TMemoryStream garbage(RandomTestBytes(10000, 7)), out;
  ExpectError<EDECCipherException>([&] { c.DecodeStream(garbage, out, -1, r.Event()); },
                                   "Invalid TPKCS7Padding padding");
  // Only the first chunk was written. The remaining 1808 bytes held the bad padding and were held
  // back.
  EXPECT_EQ(out.Size(), 8192);
  // The closing report comes even when the call raises, so a progress display can be ended in
  // either case.
  EXPECT_EQ(r.reports.back(), Report(10000, 10000, kFinished));
  // A source shorter than the size asked for.
  Init(cmCBCx, pmNone);
  r.reports.clear();
  TMemoryStream shortSource(RandomTestBytes(100, 8)), out2;
  ExpectError<EReadError>([&] { c.EncodeStream(shortSource, out2, 200, r.Event()); },
                          "Stream read error");
  // The position equals the 200 bytes asked for although the source holds only 100, so a Finished
  // report does not prove success.
  EXPECT_EQ(r.reports.back(), Report(200, 200, kFinished));
  // A cipher that already ended its message fails at the first chunk.
  TMemoryStream partial(RandomTestBytes(20, 9)), out3;
  Init(cmCBCx, pmNone);
  c.EncodeStream(partial, out3, -1);
  EXPECT_EQ(c.State(), csPadded);
  // Rewinds so that there is data to process again. There is deliberately no Init, so the state
  // left by the 4-byte tail of the first run is what raises.
  partial.SetPosition(0);
  ExpectError<EDECCipherException>([&] { c.EncodeStream(partial, out3, -1); },
                                   "Cipher has already been padded, cannot process message");
}

TEST_F(FormattedCipher, Files) {
  TTempFolder folder;
  const TBytes plain = RandomTestBytes(5000, 10);
  const std::string source = folder.WriteFile("plain", AsRaw(plain));
  // No Init has been made yet, so this also shows that the names are compared before the cipher is
  // used.
  ExpectError<EAssertionFailed>([&] { c.EncodeFile(source, source); },
                                "Source and Dest file name may not be equal");
  Init(cmCTSx, pmISO7816);
  c.EncodeFile(source, folder.File("cipher"));
  Init(cmCTSx, pmISO7816);
  c.DecodeFile(folder.File("cipher"), folder.File("back"));
  EXPECT_EQ(ReadFileText(folder.File("back")), AsRaw(plain));
}

TEST_F(FormattedCipher, StringsWithFormats) {
  const TDECFormatClass hex = &TFormat_HEX::ClassDesc;
  Init(cmCBCx, pmPKCS7);
  // Five characters become ten bytes, low byte first, and PKCS #7 adds six bytes of 0x06 to fill
  // the block.
  const std::u16string encoded = c.EncodeStringToString(std::u16string(u"Grüße"), hex);
  // Ten UTF-16LE bytes, padded to one block, as hexadecimal text.
  TBytes utf16 = {'G', 0, 'r', 0, 0xFC, 0, 0xDF, 0, 'e', 0};
  const TBytes expected =
      OpenSSLCrypt(EVP_aes_128_cbc(), key, iv, PKCS7Padding.AddPadding(utf16, 16), true);
  const std::string expectedText = ToUpperHex(expected);
  // Hexadecimal digits are plain ASCII, so widening each char gives the matching UTF-16 text.
  EXPECT_EQ(encoded, std::u16string(expectedText.begin(), expectedText.end()));
  Init(cmCBCx, pmPKCS7);
  EXPECT_EQ(c.DecodeStringToString(encoded, hex), u"Grüße");
  Init(cmCBCx, pmPKCS7);
  EXPECT_EQ(ToUpperHex(c.DecodeStringToBytes(encoded, hex)), ToUpperHex(utf16));

  Init(cmCFBx, pmNone);
  // CFBx without padding keeps the length, so nine characters give nine bytes and no format is
  // needed to carry them.
  const TBytes raw = c.EncodeStringToBytes(RawByteString("raw bytes"));
  EXPECT_EQ(ToUpperHex(raw),
            ToUpperHex(OpenSSLCrypt(EVP_aes_128_cfb128(), key, iv,
                                    TBytes{'r', 'a', 'w', ' ', 'b', 'y', 't', 'e', 's'}, true)));
  Init(cmCFBx, pmNone);
  EXPECT_EQ(c.DecodeStringToString(AsRaw(raw)), "raw bytes");
  // Empty text without padding does not touch the cipher.
  Init(cmCBCx, pmNone);
  EXPECT_TRUE(c.EncodeStringToString(RawByteString(), hex).empty());
  EXPECT_TRUE(c.DecodeStringToBytes(std::u16string(), hex).empty());
  EXPECT_EQ(c.State(), csInitialized);
}

TEST_F(FormattedCipher, OneBufferOperationsAndFormattedMAC) {
  const TDECFormatClass hex = &TFormat_HEX::ClassDesc;
  c.Init(key, iv, 0xFF, pmNone);
  const TBytes block = RandomTestBytes(16, 11);
  const TBytes encrypted = OracleAesEcb(key, block);
  // The qualified name selects the base class form, which encrypts a single block directly: the
  // result is the bare AES block, with the iv playing no part.
  EXPECT_EQ(ToUpperHex(c.TDECCipher::EncodeBytes(block, nullptr)), ToUpperHex(encrypted));
  EXPECT_EQ(AsRaw(c.TDECCipher::EncodeBytes(block, hex)), ToUpperHex(encrypted));
  EXPECT_EQ(ToUpperHex(c.TDECCipher::DecodeBytes(FromHex(ToUpperHex(encrypted)), nullptr)),
            ToUpperHex(block));
  EXPECT_EQ(c.DecodeRawByteString(ToUpperHex(encrypted), hex), AsRaw(block));
  EXPECT_EQ(c.EncodeRawByteString(AsRaw(block), nullptr), AsRaw(encrypted));
  EXPECT_TRUE(c.EncodeRawByteString("", hex).empty());
  // These calls apply neither padding nor chaining, so text that is not empty must match the block
  // size. Empty text passes, as the line above shows.
  ExpectError<EAssertionFailed>([&] { c.EncodeRawByteString("short", nullptr); },
                                "Size of 5 does not equal block size of 16");

  c.SetMode(cmCTSx);
  c.Init(key, iv, 0xFF, pmNone);
  const TBytes mac = c.CalcMACBytes();
  EXPECT_EQ(c.CalcMAC(hex), ToUpperHex(mac));
  // No data has been processed, so the feedback is still the iv and the MAC is its encryption. The
  // second call gives the same value, so computing the MAC does not change the feedback.
  EXPECT_EQ(ToUpperHex(mac), ToUpperHex(OracleAesEcb(key, iv)));
}

}  // namespace
