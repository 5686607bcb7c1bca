/*
 * Checks the conversions between UTF-8, Windows-1252 and UTF-16, and the Base64 coding. Where an
 * independent answer is available it comes from iconv, through the helper Iconv; replacement
 * characters, line breaks and refusals are compared with fixed values. Most cases also convert
 * back, so both directions must agree.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "platform/TextEncoding.h"
#include "support/TestSupport.h"

namespace {

// glibc's converter as the independent oracle; empty when it refuses the input.
std::string Iconv(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // iconv takes non-const input, hence the copy. Four output bytes per input byte are enough for
  // the conversions used here, so a failure means refused input and not a full buffer.
  std::string in = text, out(text.size() * 4 + 8, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return "";
  // outLeft counts the unused bytes, so the difference is the length written.
  out.resize(out.size() - outLeft);
  return out;
}

// Windows-1252 gives these five bytes no character and iconv refuses them, so only their round
// trip is tested.
bool Unassigned(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

TEST(TextEncoding, Windows1252AgreesWithIconvOnEveryAssignedByte) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Windows1252ToUtf8(byte);
    if (!Unassigned(b)) {
      EXPECT_EQ(utf8, Iconv("UTF-8", "WINDOWS-1252", byte)) << b;
    }
    EXPECT_EQ(Utf8ToWindows1252(utf8), byte) << b;  // every byte comes back
  }
  EXPECT_EQ(Windows1252ToUtf8("\x80\x9f\xe9"), "\u20ac\u0178\u00e9");
}

TEST(TextEncoding, UnmappableAndMalformedTextBecomesQuestionMarks) {
  // A valid character without a counterpart gives one "?" however long it is, as the four bytes of
  // U+1F600 do; malformed input gives one for each byte.
  const std::pair<std::string, std::string> cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\u00c4rger \u20ac", "\xc4rger \x80"},
      {"\u4e2d\u6587", "??"},
      {"\U0001F600", "?"},
      {"\x80", "?"},                 // stray continuation byte
      {"\xc0\xaf", "??"},            // overlong form
      {"\xed\xa0\x80", "???"},       // a surrogate
      {"\xe2\x82", "??"},            // truncated
      {"\xf4\x90\x80\x80", "????"},  // above U+10FFFF
  };
  for (const auto& [utf8, expected] : cases) {
    EXPECT_EQ(Utf8ToWindows1252(utf8), expected) << utf8;
    // This overload writes into the caller's buffer and returns the length. The Euro case has 10
    // bytes of UTF-8 and yields 7, and the resize drops the filler after them.
    std::vector<std::uint8_t> into(utf8.size(), 0xEE);
    into.resize(Utf8ToWindows1252(utf8, into));
    EXPECT_EQ(std::string(into.begin(), into.end()), expected) << utf8;
  }
}

TEST(TextEncoding, Utf16AgreesWithIconv) {
  for (const std::string text :
       {"", "a", "\u00e9t\u00e9", "\u4e2d", "x\U0001F600y", "\U0010FFFF"}) {
    const std::u16string units = Utf8ToUtf16(text);
    // The units are viewed as bytes in the machine's order, which matches UTF-16LE on a
    // little-endian host. Naming the byte order also keeps iconv from writing a byte order mark.
    const std::string bytes(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    EXPECT_EQ(bytes, Iconv("UTF-16LE", "UTF-8", text)) << text;
    EXPECT_EQ(Utf16ToUtf8(units), text);
  }
  // Each surrogate without its partner becomes U+FFFD, and the letter between them survives.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'a', 0xDC00}), "\ufffda\ufffd");
  EXPECT_EQ(Utf8ToUtf16("\xff"), std::u16string(1, 0xFFFD));
}

TEST(Base64, EncodesInMimeLinesAndDecodesBack) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"MVTERMINUS", "TVZURVJNSU5VUw=="},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64EncodeMime(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), plain);
  }
  // 57 bytes fill one 76-character line exactly; one more byte starts a second line.
  EXPECT_EQ(Base64EncodeMime(std::string(57, 'a')).find('\r'), std::string::npos);
  const std::string two = Base64EncodeMime(std::string(58, 'a'));
  EXPECT_EQ(two.substr(76, 2), "\r\n");
  // The 58th byte makes a group of four characters, two of them padding, and no line break follows
  // the last line.
  EXPECT_EQ(two.size(), 76u + 2u + 4u);
  // 100 bytes give 136 characters on two lines, so decoding has to skip the line break.
  for (std::size_t n : {1u, 100u, 1000u}) {
    const TBytes data = RandomTestBytes(n, static_cast<std::uint32_t>(n));
    const std::string raw(data.begin(), data.end());
    EXPECT_EQ(Base64Decode(Base64EncodeMime(raw)), raw);
  }
}

TEST(Base64, RefusesMalformedText) {
  // Wrong padding, a foreign character, and data after or between padding are each refused.
  for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Z=g="})
    EXPECT_THROW(Base64Decode(text), EConvertError) << text;
}

}  // namespace
