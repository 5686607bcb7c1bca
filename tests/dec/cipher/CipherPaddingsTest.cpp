/*
 * Checks the padding classes against literal hexadecimal strings, in tables whose rows hold a
 * pointer to a class object, a block size and the expected outcome. Each accepted row is padded,
 * validated and stripped again, while bad input must make HasValidPadding answer false and
 * RemovePadding raise an exception that names the class. ISO10126 has a test of its own because
 * its random filler cannot be compared with a fixed string. The last tests cover the string
 * overloads and the mapping from padding mode to class.
 */
#include <gtest/gtest.h>

#include "CipherTestUtil.h"
#include "dec/cipher/DECCipherPaddings.h"

namespace {

// The count added is blockSize - dataLength % blockSize, so data that already fills its blocks
// gets a whole extra block: 16 bytes at block size 16 gain sixteen bytes of 0x10. Without that,
// removal could not tell padding from data.
TEST(CipherPaddings, AddedBytes) {
  struct Case {
    TDECPaddingClass padding;
    std::size_t dataLength;
    std::int32_t blockSize;
    const char* added;
  };
  const Case cases[] = {
      {&PKCS7Padding, 16, 16, "10101010101010101010101010101010"},
      {&PKCS7Padding, 15, 16, "01"},
      {&PKCS7Padding, 0, 8, "0808080808080808"},
      {&PKCS7Padding, 254, 255, "01"},
      {&PKCS5Padding, 3, 8, "0505050505"},
      {&ANSI_X9_23_Padding, 5, 8, "000003"},
      {&ANSI_X9_23_Padding, 8, 8, "0000000000000008"},
      {&ISO7816Padding, 5, 8, "800000"},
      {&ISO7816Padding, 8, 8, "8000000000000000"},
      {&ISO7816Padding, 7, 8, "80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.padding->ClassName()) + " " + std::to_string(c.dataLength));
    const TBytes data(c.dataLength, 0xAB);
    const TBytes padded = c.padding->AddPadding(data, c.blockSize);
    // Must stop the test on failure, since the two checks below would read past the end of a
    // shorter result.
    ASSERT_GE(padded.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), padded.begin()));
    EXPECT_EQ(ToUpperHex(TByteView(padded).subspan(data.size())), c.added);
    EXPECT_TRUE(c.padding->HasValidPadding(padded, c.blockSize));
    EXPECT_EQ(ToUpperHex(c.padding->RemovePadding(padded, c.blockSize)), ToUpperHex(data));
  }
}

TEST(CipherPaddings, UnsupportedBlockSizes) {
  struct Case {
    TDECPaddingClass padding;
    std::int32_t blockSize;
    const char* message;
  };
  // PKCS5 refuses the 16-byte block that PKCS7 accepts. Sizes of 0, below 0 and above 255 are
  // refused by the classes listed with them.
  const Case cases[] = {
      {&PKCS5Padding, 16, "Unsupported block size of 16 for TPKCS5Padding padding"},
      {&PKCS7Padding, 256, "Unsupported block size of 256 for TPKCS7Padding padding"},
      {&PKCS7Padding, 0, "Unsupported block size of 0 for TPKCS7Padding padding"},
      {&ANSI_X9_23_Padding, 0, "Unsupported block size of 0 for TANSI_X9_23_Padding padding"},
      // The length byte could not record the padding of a longer block.
      {&ANSI_X9_23_Padding, 256, "Unsupported block size of 256 for TANSI_X9_23_Padding padding"},
      {&ISO10126Padding, 4096, "Unsupported block size of 4096 for TISO10126Padding padding"},
      {&ISO7816Padding, -1, "Unsupported block size of -1 for TISO7816Padding padding"},
  };
  for (const Case& c : cases) {
    ExpectError<EDECCipherException>([&] { c.padding->AddPadding(TBytes(3, 1), c.blockSize); },
                                     c.message);
    // The check answers false for an unsupported size where adding raises, so callers can probe
    // without handling an exception.
    EXPECT_FALSE(c.padding->HasValidPadding(TBytes(16, 1), c.blockSize));
  }
}

TEST(CipherPaddings, MalformedPaddingIsInvalid) {
  struct Case {
    TDECPaddingClass padding;
    const char* data;
    std::int32_t blockSize;
    bool valid;
    // Text left after removal. It is read only in valid rows; the others expect the exception
    // instead.
    const char* stripped;
  };
  // PKCS7 compares each padding byte, so 030203 fails on its middle byte. ANSI X9.23 accepts the
  // filler 7F7F, because only the last byte counts and must lie from 1 to the block size. ISO7816
  // looks back over zeros for the 0x80 marker, even beyond one block: the 16-byte row carries 15
  // padding bytes at block size 8.
  const Case cases[] = {
      {&PKCS7Padding, "AA030303", 4, true, "AA"},
      {&PKCS7Padding, "AA030203", 4, false, ""},
      {&PKCS7Padding, "AAAAAA00", 4, false, ""},  // last byte 0
      {&PKCS7Padding, "AAAAAA05", 4, false, ""},  // beyond the block
      {&PKCS7Padding, "AA0202", 4, false, ""},    // not whole blocks
      {&PKCS7Padding, "", 4, false, ""},          // empty
      {&ANSI_X9_23_Padding, "AAAAAAAAAA7F7F03", 8, true, "AAAAAAAAAA"},
      {&ANSI_X9_23_Padding, "AAAAAAAAAAAAAA00", 8, false, ""},
      {&ANSI_X9_23_Padding, "AAAAAAAAAAAAAA09", 8, false, ""},
      {&ISO7816Padding,
       "AA80000000000000"
       "0000000000000000",
       8, true, "AA"},
      {&ISO7816Padding, "AAAAAAAAAAAAAA80", 8, true, "AAAAAAAAAAAAAA"},
      {&ISO7816Padding, "0000000000000000", 8, false, ""},
      {&ISO7816Padding, "AA800000000000", 8, false, ""},
      {&ISO7816Padding, "AAAAAAAAAAAAAA81", 8, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.padding->ClassName()) + " " + c.data);
    const TBytes data = FromHex(c.data);
    EXPECT_EQ(c.padding->HasValidPadding(data, c.blockSize), c.valid);
    if (c.valid)
      EXPECT_EQ(ToUpperHex(c.padding->RemovePadding(data, c.blockSize)), c.stripped);
    else
      ExpectError<EDECCipherException>(
          [&] { c.padding->RemovePadding(data, c.blockSize); },
          std::string("Invalid ") + c.padding->ClassName() + " padding");
  }
}

TEST(CipherPaddings, ISO10126FillsWithRandomBytes) {
  const TBytes data(5, 0xAB);
  const TBytes first = ISO10126Padding.AddPadding(data, 16);
  const TBytes second = ISO10126Padding.AddPadding(data, 16);
  ASSERT_EQ(first.size(), 16u);
  // 5 data bytes in a block of 16 leave 11 to add: ten random bytes, then the length byte itself.
  EXPECT_EQ(first.back(), 11);
  EXPECT_EQ(second.back(), 11);
  // Compares the ten filler bytes alone, since data and length byte are equal in both results. A
  // match by chance would need 80 equal bits.
  EXPECT_NE(ToUpperHex(TByteView(first).subspan(5, 10)),
            ToUpperHex(TByteView(second).subspan(5, 10)));
  EXPECT_EQ(ToUpperHex(ISO10126Padding.RemovePadding(first, 16)), ToUpperHex(data));
  // Only the length byte is checked.
  EXPECT_TRUE(ISO10126Padding.HasValidPadding(FromHex("AAAAAAAAAA123403"), 8));
  EXPECT_FALSE(ISO10126Padding.HasValidPadding(FromHex("AAAAAAAAAA123400"), 8));
}

// The string overloads count bytes, not characters. For the UTF-16 text two bytes are missing, so
// 02 02 is added, and these form the one character U+0202.
TEST(CipherPaddings, StringFormsPadTheirBytes) {
  EXPECT_EQ(PKCS7Padding.AddPadding(RawByteString("abc"), 4), RawByteString("abc\x01"));
  EXPECT_EQ(PKCS7Padding.RemovePadding(RawByteString("abc\x01"), 4), "abc");
  // UTF-16: two bytes per character, so 3 characters are 6 bytes padded to 8.
  EXPECT_EQ(PKCS7Padding.AddPadding(std::u16string(u"abc"), 8), std::u16string(u"abc\x0202"));
  EXPECT_EQ(PKCS7Padding.RemovePadding(std::u16string(u"abc\x0202"), 8), u"abc");
  // The text has the right length for a block of 4 but no 0x80 marker, so it is the content that
  // is refused.
  ExpectError<EDECCipherException>([] { ISO7816Padding.RemovePadding(RawByteString("abcd"), 4); },
                                   "Invalid TISO7816Padding padding");
}

TEST(CipherPaddings, SelectionByMode) {
  // No padding is expressed as a null pointer, so callers must test the result before using it.
  EXPECT_EQ(PaddingClassOf(pmNone), nullptr);
  EXPECT_EQ(PaddingClassOf(pmPKCS5), &PKCS5Padding);
  EXPECT_EQ(PaddingClassOf(pmPKCS7), &PKCS7Padding);
  EXPECT_EQ(PaddingClassOf(pmANSI_X9_23), &ANSI_X9_23_Padding);
  EXPECT_EQ(PaddingClassOf(pmISO10126), &ISO10126Padding);
  EXPECT_EQ(PaddingClassOf(pmISO7816), &ISO7816Padding);
  ExpectError<EDECCipherException>([] { PaddingClassOf(static_cast<TPaddingMode>(6)); },
                                   "Padding mode 6 not implemented");
}

}  // namespace
