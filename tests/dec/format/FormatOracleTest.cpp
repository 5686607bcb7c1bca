// Round trips of every format, published vectors, and comparisons with OpenSSL and Python.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sstream>

#include "FormatTestSupport.h"
#include "support/PythonOracle.h"
#include "support/TestSupport.h"

namespace {

// Lengths 0 to 100 cover all remainders of the 3-byte groups of Base64, the 5-byte groups of
// Base32 and the 45-byte lines of UU, and also the empty input. The longer ones reach across many
// lines and groups.
std::vector<std::size_t> TestLengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (std::size_t n : {127, 128, 135, 136, 200, 255, 256, 1000, 4097, 65536}) lengths.push_back(n);
  return lengths;
}

// Random UTF-8 text of about n code points from every encoding length.
TBytes RandomUTF8(std::size_t n, std::uint32_t seed) {
  const TBytes raw = RandomTestBytes(n * 3, seed);
  // The samples include the largest code points of one to four bytes, or values near them, and the
  // smallest of three and four: U+07FF, U+0800, U+FFFF, U+10000 and U+10FFFF. The four-byte ones
  // need a surrogate pair in UTF-16.
  const std::string samples[] = {"a",
                                 "~",
                                 "\xC3\xA9",
                                 "\xDF\xBF",
                                 "\xE0\xA0\x80",
                                 "\xE2\x82\xAC",
                                 "\xEF\xBF\xBF",
                                 "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF"};
  TBytes text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& s = samples[raw[i] % std::size(samples)];
    // Samples are appended whole, so the text is well-formed, and n counts code points: the result
    // has between n and 4n bytes.
    text.insert(text.end(), s.begin(), s.end());
  }
  return text;
}

}  // namespace

TEST(FormatRoundTrip, EveryFormatEveryLength) {
  RadixLineGuard guard;
  // At length 1 each Base64 character of the Radix64 formats stands on a line of its own, so
  // decoding has to skip a line break after every character.
  for (std::uint32_t line : {76u, 1u, 3u, 64u}) {
    TFormat_Radix64::SetCharsPerLine(line);
    for (TDECFormatClass format : AllFormats) {
      // Random bytes would not survive UTF8, because broken sequences become U+FFFD and cannot be
      // turned back. That format therefore gets well-formed text.
      const bool isUTF8 = format == &TFormat_UTF8::ClassDesc;
      for (std::size_t n : TestLengths()) {
        const TBytes data = isUTF8 ? RandomUTF8(n, static_cast<std::uint32_t>(n))
                                   : RandomTestBytes(n, static_cast<std::uint32_t>(n));
        const TBytes text = format->Encode(data);
        const TBytes back = format->Decode(text);
        // These formats return nothing for a length that is not a multiple of their unit, for
        // example 5 bytes for BigEndian32, and then there is nothing to compare. UTF16 is covered
        // by the first test, as it descends from BigEndian16. Empty data is not skipped and must
        // still come back empty.
        if (format->InheritsFrom(&TFormat_BigEndian16::ClassDesc) ||
            format->InheritsFrom(&TFormat_BigEndian32::ClassDesc) ||
            format->InheritsFrom(&TFormat_BigEndian64::ClassDesc)) {
          if (text.empty() && !data.empty()) continue;  // no whole units
        }
        ASSERT_EQ(back, data) << format->Name << " length " << n << " line " << line;
        ASSERT_TRUE(format->IsValid(text)) << format->Name << " length " << n;
      }
    }
  }
}

TEST(FormatRoundTrip, UTF16ToUTF8AndBack) {
  // Well-formed UTF-16 (surrogate pairs included) survives the trip through UTF-8.
  const TBytes text = RandomUTF8(500, 7);
  const TBytes utf16 = TFormat_UTF8::ClassDesc.Encode(text);
  EXPECT_EQ(TFormat_UTF8::ClassDesc.Encode(TFormat_UTF8::ClassDesc.Decode(utf16)), utf16);
}

TEST(FormatRoundTrip, EscapeEveryByteValue) {
  TBytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const TBytes text = TFormat_ESCAPE::ClassDesc.Encode(all);
  // The upper bound is 0x7F and not 0x7E because the encoder leaves that byte as it is.
  for (std::uint8_t c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7F);
  EXPECT_EQ(TFormat_ESCAPE::ClassDesc.Decode(text), all);
}

TEST(FormatVectors, RFC4648) {
  struct Vector {
    const char* data;
    const char* base16;
    const char* base32;
    const char* base64;
  };
  const Vector vectors[] = {
      {"f", "66", "MY======", "Zg=="},
      {"fo", "666F", "MZXQ====", "Zm8="},
      {"foo", "666F6F", "MZXW6===", "Zm9v"},
      {"foob", "666F6F62", "MZXW6YQ=", "Zm9vYg=="},
      {"fooba", "666F6F6261", "MZXW6YTB", "Zm9vYmE="},
      {"foobar", "666F6F626172", "MZXW6YTBOI======", "Zm9vYmFy"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(Enc(&TFormat_Base16::ClassDesc, v.data), v.base16);
    EXPECT_EQ(Enc(&TFormat_Base32::ClassDesc, v.data), v.base32);
    EXPECT_EQ(Enc(&TFormat_Base64::ClassDesc, v.data), v.base64);
    EXPECT_EQ(Enc(&TFormat_MIME64::ClassDesc, v.data), v.base64);
    EXPECT_EQ(Dec(&TFormat_Base16::ClassDesc, v.base16), v.data);
    EXPECT_EQ(Dec(&TFormat_Base32::ClassDesc, v.base32), v.data);
    EXPECT_EQ(Dec(&TFormat_Base64::ClassDesc, v.base64), v.data);
  }
}

TEST(FormatVectors, Base64MatchesOpenSSL) {
  for (std::size_t n : TestLengths()) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n + 1000));
    // EVP_EncodeBlock writes four characters for every three bytes begun, plus a terminating zero.
    // For n = 4 that is 4 * 2 + 1 = 9. Its return value leaves the zero out, so the resize below
    // removes it.
    std::string expected(4 * ((n + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                       data.data(), static_cast<int>(n));
    expected.resize(static_cast<std::size_t>(length));
    ASSERT_EQ(AsRaw(TFormat_Base64::ClassDesc.Encode(data)), expected) << n;
  }
}

TEST(FormatVectors, RadixMatchesOpenPGPArmour) {
  // The body of an RFC 4880 armour as OpenSSL writes its Base64 lines (64 characters),
  // with the CRC-24 line of the OpenPGP definition (init 0xB704CE, polynomial 0x1864CFB).
  RadixLineGuard guard;
  TFormat_Radix64::SetCharsPerLine(64);
  // 47 and 48 bytes both give exactly 64 characters, one full line, and 49 bytes give 68, which
  // starts a second.
  for (std::size_t n : {1, 47, 48, 49, 100, 1000}) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n));
    std::string base64(4 * ((n + 2) / 3) + 1, '\0');
    base64.resize(static_cast<std::size_t>(EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(base64.data()), data.data(), static_cast<int>(n))));
    std::string expected;
    // append cuts the last piece at the end of the text, and the loop ends at the size, so a text
    // of exactly 64 characters gets one line break and no empty line.
    for (std::size_t at = 0; at < base64.size(); at += 64)
      expected.append(base64, at, 64).append("\r\n");
    std::uint32_t crc = 0xB704CE;
    for (std::uint8_t b : data) {
      crc ^= static_cast<std::uint32_t>(b) << 16;
      // When bit 23 is set the shift moves it to bit 24, and bit 24 of the polynomial clears it
      // again, so the register stays within 24 bits without a mask.
      for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ ((crc & 0x800000) ? 0x1864CFB : 0);
    }
    const unsigned char crcBytes[3] = {static_cast<unsigned char>(crc >> 16),
                                       static_cast<unsigned char>(crc >> 8),
                                       static_cast<unsigned char>(crc)};
    // Three bytes give four characters and the terminating zero. Only the four are appended below,
    // and no line break follows the checksum.
    char crcText[5];
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(crcText), crcBytes, 3);
    expected.append("=").append(crcText, 4);
    EXPECT_EQ(AsRaw(TFormat_Radix64::ClassDesc.Encode(data)), expected) << n;
  }
}

TEST(FormatVectors, BCryptAndUUMatchPython) {
  // pycryptodome's bcrypt alphabet coder and binascii's uuencode (backquote for zero).
  std::ostringstream script;
  script << "import binascii\nfrom Cryptodome.Protocol.KDF import _bcrypt_encode\n"
            "for h in [";
  std::vector<TBytes> inputs;
  // Lengths start at 1 because the results are read back as words: empty output for an empty input
  // would be skipped and shift all later pairs.
  for (std::size_t n = 1; n <= 100; ++n)
    inputs.push_back(RandomTestBytes(n, static_cast<std::uint32_t>(n * 7)));
  for (const TBytes& data : inputs) script << "'" << ToHex(data) << "',";
  // b2a_uu takes at most 45 bytes and ends its line with a newline, which the slice removes, since
  // the format joins its lines directly. The uuencoded text is printed in hex so that it reads
  // back as a single word.
  script << "]:\n"
            "    d = bytes.fromhex(h)\n"
            "    uu = b''.join(binascii.b2a_uu(d[i:i+45], backtick=True)[:-1]"
            " for i in range(0, len(d), 45))\n"
            "    print(_bcrypt_encode(d).decode(), uu.hex())\n";
  std::istringstream output(RunPython(script.str()));
  for (const TBytes& data : inputs) {
    std::string bcrypt, uuHex;
    // The pairs come in the order of inputs. The test must stop when one is missing, or the
    // comparisons below would use empty strings.
    ASSERT_TRUE(output >> bcrypt >> uuHex);
    EXPECT_EQ(AsRaw(TFormat_BCryptBSD::ClassDesc.Encode(data)), bcrypt) << data.size();
    EXPECT_EQ(TFormat_UU::ClassDesc.Encode(data), FromHex(uuHex)) << data.size();
    EXPECT_EQ(TFormat_BCryptBSD::ClassDesc.Decode(AsView(bcrypt)), data) << data.size();
  }
}

TEST(FormatVectors, XXIsUUWithItsOwnAlphabet) {
  const std::string uu(TFormat_UU::ClassDesc.CharTable.substr(0, 64));
  const std::string xx(TFormat_XX::ClassDesc.CharTable.substr(0, 64));
  for (std::size_t n : {1, 44, 45, 46, 90, 91, 1000}) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n));
    TBytes translated = TFormat_UU::ClassDesc.Encode(data);
    // Both alphabets are matched by position, and the count character goes through the same table:
    // # is at position 3 and becomes 1, so #86)C turns into 1MK7X. The find succeeds because zero
    // is written as the backquote at position 0.
    for (auto& c : translated) c = static_cast<std::uint8_t>(xx[uu.find(static_cast<char>(c))]);
    EXPECT_EQ(TFormat_XX::ClassDesc.Encode(data), translated) << n;
  }
}
