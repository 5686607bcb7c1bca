// The encoding, decoding and validation rules of every format, as tables of cases.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "support/Raised.h"

namespace {

using namespace std::string_literals;

// One row of a table. A row of three values describes a success, since fails defaults to false; a
// fourth value of true turns expected into the text the exception must carry.
struct CodingCase {
  TDECFormatClass format;
  std::string input;
  std::string expected;  // the result, or the message of the expected EDECFormatException
  bool fails = false;
};

// Names a case in failure output. Bytes outside printable ASCII appear as hex, so \x01\xAB is
// shown as <01><AB>. The loop variable is unsigned so that bytes from 0x80 up compare as large
// values and not as negative ones.
std::string Describe(const CodingCase& c) {
  std::string shown;
  for (unsigned char ch : c.input)
    shown += (ch >= 0x20 && ch < 0x7F) ? std::string(1, static_cast<char>(ch))
                                       : FormatText("<%02X>", ch);
  return std::string(c.format->Name) + " \"" + shown + "\"";
}

// Runs one table in one direction. A failing row must raise EDECFormatException with exactly the
// given message; any other row must return exactly the given bytes.
void CheckCases(const std::vector<CodingCase>& cases, bool decode) {
  for (const CodingCase& c : cases) {
    if (c.fails) {
      // A mismatch is reported from inside ExpectError, where the row is unknown, so the trace
      // adds it. It lasts until the end of this block and does not leak into the next row.
      SCOPED_TRACE(Describe(c));
      ExpectError<EDECFormatException>(
          [&] { (void)(decode ? Dec(c.format, c.input) : Enc(c.format, c.input)); }, c.expected);
    } else {
      EXPECT_EQ(decode ? Dec(c.format, c.input) : Enc(c.format, c.input), c.expected)
          << Describe(c);
    }
  }
}

// These are pointers to the class descriptors, so a row picks its format by value and the calls go
// through the descriptor, with no format object created.
const TDECFormatClass HEX = &TFormat_HEX::ClassDesc;
const TDECFormatClass HEXL = &TFormat_HEXL::ClassDesc;
const TDECFormatClass MIME32 = &TFormat_DECMIME32::ClassDesc;
const TDECFormatClass Base32 = &TFormat_Base32::ClassDesc;
const TDECFormatClass Base64 = &TFormat_Base64::ClassDesc;
const TDECFormatClass Radix64 = &TFormat_Radix64::ClassDesc;
const TDECFormatClass BCrypt = &TFormat_BCryptBSD::ClassDesc;
const TDECFormatClass UU = &TFormat_UU::ClassDesc;
const TDECFormatClass XX = &TFormat_XX::ClassDesc;
const TDECFormatClass Escape = &TFormat_ESCAPE::ClassDesc;
const TDECFormatClass BE16 = &TFormat_BigEndian16::ClassDesc;
const TDECFormatClass BE32 = &TFormat_BigEndian32::ClassDesc;
const TDECFormatClass BE64 = &TFormat_BigEndian64::ClassDesc;
const TDECFormatClass UTF8 = &TFormat_UTF8::ClassDesc;

}  // namespace

// Inputs with a zero byte need the s suffix, since a plain literal would end at the first zero
// when converted to std::string. The byte-swapping formats return an empty result when the input
// is not a whole number of units, as with five bytes for BE32 or three for UTF16. UTF8 encodes to
// UTF-16 with the low byte first, so U+00E9 becomes E9 00.
TEST(FormatCases, Encoding) {
  // MIME32 takes bits from the low end: 21 84 read as 0x8421 has bits 0, 5, 10 and 15 set, so each
  // group of five is 1, giving bbbb. UU and XX put the byte count in front: abc has count 3 and
  // the six-bit groups 24, 22, 9 and 35, which are #86)C in one alphabet and 1MK7X in the other.
  // BCrypt adds no padding: FF splits into 63 and 48, which are 9 and u.
  CheckCases(
      {
          {HEX, "\x01\xAB", "01AB"},
          {HEXL, "\x01\xAB", "01ab"},
          {&TFormat_Base16::ClassDesc, "\xFE", "FE"},
          {MIME32, "\x00"s, "aa"},
          {MIME32, "\xFF", "9h"},  // 31, then the last three bits 7
          {MIME32, "\x21\x84", "bbbb"},
          {Base32, "f", "MY======"},
          {Radix64, "123456789", "MTIzNDU2Nzg5\r\n=Ic8C"},  // the OpenPGP CRC-24 check value
          {BCrypt, "\x00\x00\x00"s, "...."},
          {BCrypt, "\xFF", "9u"},
          {UU, "abc", "#86)C"},
          {UU, "\x00"s, "!````"},
          {XX, "abc", "1MK7X"},
          {Escape, "a\\\"\x07\x08\x09\x0A\x0B\x0C\x0D", "a\\\\\\\"\\a\\b\\t\\n\\v\\f\\r"},
          {Escape, "\x00\x06\x0E\x1F \x7F\x80\xFF"s, "\\x00\\x06\\x0E\\x1F \x7F\\x80\\xFF"},
          {BE16, "\x01\x02\x03\x04", "\x02\x01\x04\x03"},
          {BE32, "\x01\x02\x03\x04", "\x04\x03\x02\x01"},
          {BE32, "\x01\x02\x03\x04\x05", ""},
          {BE64, "12345678abcdefgh", "87654321hgfedcba"},
          {BE64, "1234", ""},
          {&TFormat_UTF16::ClassDesc, "abc", ""},
          {UTF8, "A\xC3\xA9", "A\x00\xE9\x00"s},
          {UTF8, "\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s},  // a surrogate pair
          {UTF8,
           "\xFF"
           "A",
           "\xFD\xFF"
           "A\x00"s},  // a broken byte becomes U+FFFD
          {UTF8,
           "\xE2\x82"
           "A",
           "\xFD\xFF"
           "A\x00"s},  // a truncated sequence too
      },
      false);
}

// Leftover bits that do not fill a byte are dropped without an error. HEX 01A therefore gives one
// byte, Base64 Zm9vY gives foo, and MIME32 9H gives nothing, because H is skipped and 9 alone
// carries five bits. In HEX only the first separator discards what precedes it: 0x1 2 loses the 0
// at the x, then the space is merely skipped and 1 and 2 form 0x12, whereas in 01 AB the space
// comes first and drops 01.
TEST(FormatCases, Decoding) {
  // In UU a count is expected right after a finished group, so a line break there is an error,
  // while one inside a group is skipped. The count also trims the last group: the quote character
  // means 2 and keeps ab, the exclamation mark means 1 and keeps a. N would mean 46, one more than
  // the limit. In ESCAPE a backslash before an unknown letter is dropped, and so is a lone one at
  // the end.
  CheckCases(
      {
          // Hexadecimal: digits in either case; the first separator drops what came before.
          {HEX, "01AB", "\x01\xAB"},
          {HEX, "0x01ab", "\x01\xAB"},
          {HEX, "$01AB", "\x01\xAB"},
          {HEX, "X01AB", "\x01\xAB"},
          {HEX, "01 AB", "\xAB"},
          {HEX, "0x01 AB $", "\x01\xAB"},
          {HEX, "0x1 2", "\x12"},
          {HEX, "01A", "\x01"},
          {HEX, "01G", "Input is not an valid HEX format", true},
          {HEX, "01h", "Input is not an valid HEX format", true},
          {HEX, "01\r\n", "Input is not an valid HEX format", true},
          {&TFormat_Base16::ClassDesc, "0?", "Input is not an valid Base16 format", true},
          // The lower-case table: lower-case digits only, and h, X and $ as separators.
          {HEXL, "01ab", "\x01\xAB"},
          {HEXL, "X01ab", "\x01\xAB"},
          {HEXL, "$01ab", "\x01\xAB"},
          {HEXL, "h01ab", "\x01\xAB"},
          {HEXL, "01AB", "Input is not an valid HEXL format", true},
          {HEXL, "01 ab", "Input is not an valid HEXL format", true},
          {HEXL, "0x01ab", "Input is not an valid HEXL format", true},
          {HEXL, "01g", "Input is not an valid HEXL format", true},
          {&TFormat_Base16L::ClassDesc, "01aB", "Input is not an valid Base16L format", true},
          // The 32-symbol encoding skips characters outside its alphabet, the space too.
          {MIME32, "9h", "\xFF"},
          {MIME32, "9 -h", "\xFF"},
          {MIME32, "9H", ""},
          {MIME32, "bbbb", "\x21\x84"},
          {MIME32, "bbbbb", "\x21\x84\x10"},
          // Base32: either case, 0 read as O, = ends the input, anything else is an error.
          {Base32, "MY======", "f"},
          {Base32, "my======", "f"},
          {Base32, "MZXW6YQ", "foob"},
          {Base32, "MO", "c"},
          {Base32, "M0", "c"},
          {Base32, "MY=!", "f"},
          {Base32, "M1", "Invalid character (#49) in input", true},
          {Base32, "MY\r\n", "Invalid character (#13) in input", true},
          // Base64 skips what it does not know; = and the space end the input.
          {Base64, "Zm9v\r\nYmFy", "foobar"},
          {Base64, "Zm\t9v!Ym", "foob"},
          {Base64, "Zm9vYg", "foob"},
          {Base64, "Zm9vYmE", "fooba"},
          {Base64, "Zm9vY", "foo"},
          {Base64, "Zm9v YmFy", "foo"},
          {Base64, "Zm9v=YmFy", "foo"},
          {&TFormat_MIME64::ClassDesc, "Zm9v\nYmFy", "foobar"},
          // Radix-64: a checksum in the last five characters is checked, else there is none.
          {Radix64, "MTIzNDU2Nzg5\r\n=Ic8C", "123456789"},
          {Radix64, "MTIzNDU2Nzg5=Ic8C", "123456789"},
          {Radix64, "MTIzNDU2Nzg5", "123456789"},
          {Radix64, "MTIzNDU2Nzg5\r\n=Ic8", "123456789"},
          {Radix64, "MTIzNDU2Nzg5\r\n=Ic8C\r\n", "123456789"},
          {Radix64, "MTIzNDU2Nzg4\r\n=Ic8C", "Input is not an valid Radix64 format", true},
          {Radix64, "MTIzNDU2Nzg5\r\n=Ic8D", "Input is not an valid Radix64 format", true},
          {&TFormat_PGP::ClassDesc, "MTIz\r\n=Ic8C", "Input is not an valid PGP format", true},
          // bcrypt's alphabet: the first other character ends the input.
          {BCrypt, "....", "\x00\x00\x00"s},
          {BCrypt, "9u", "\xFF"},
          {BCrypt, "9", ""},
          {BCrypt, "9u$9u", "\xFF"},
          // uuencode: a count of at most 45, then groups; characters outside are skipped.
          {UU, "#86)C", "abc"},
          {UU, "`#86)C", "abc"},
          {UU, "#86 )\r\nC", "abc"},
          {UU, "\"86)C!86)C",
           "ab"
           "a"},
          {UU, "N", "Input is not an valid UU format", true},
          {UU, " #86)C", "Input is not an valid UU format", true},
          {UU, "#86)C\r\n", "Input is not an valid UU format", true},
          {UU, "a", "Input is not an valid UU format", true},
          {XX, "1MK7X", "abc"},
          {XX, "~", "Input is not an valid XX format", true},
          // C escapes.
          {Escape, "a\\x41b\\X4a", "aAbJ"},
          {Escape, "\\a\\B\\t\\N\\v\\F\\r", "\x07\x08\x09\x0A\x0B\x0C\x0D"},
          {Escape, "\\q\\\\\\\"", "q\\\""},
          {Escape, "abc\\", "abc"},
          {Escape, "\xFF\x01", "\xFF\x01"},
          {Escape, "\\x4", "Input is not an valid ESCAPE format", true},
          {Escape, "\\xg1", "Input is not an valid ESCAPE format", true},
          {Escape, "\\x1g", "Input is not an valid ESCAPE format", true},
          // Byte swaps are their own inverse; UTF-16 back to UTF-8.
          {BE16, "\x02\x01", "\x01\x02"},
          {BE16, "\x02\x01\x03", ""},
          {UTF8, "A\x00\xE9\x00"s, "A\xC3\xA9"},
          {UTF8, "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
          {UTF8,
           "\x00\xD8"
           "A\x00"s,
           "\xEF\xBF\xBD"
           "A"},                      // an unpaired surrogate
          {UTF8, "A\x00\x42"s, "A"},  // the odd byte is ignored
      },
      true);
}

// Valid and decodable are different questions, and neither implies the other. HEXL accepts 01AB
// here although decoding raises an error for it. Base32 in lower case, Base64 with a tab, Radix64
// without its checksum and ESCAPE ending in a backslash all decode, yet are not valid.
TEST(FormatCases, Validity) {
  struct ValidityCase {
    TDECFormatClass format;
    std::string input;
    bool valid;
  };
  const ValidityCase cases[] = {
      {&TFormat_Copy::ClassDesc, "\x00\xFF"s, true},
      {HEX, "01ab", true},
      {HEX, "012", false},
      {HEX, "h(01", true},  // in the table, though decoding refuses it
      {HEX, "01G?", false},
      {HEXL, "01AB", true},
      {MIME32, "9h", true},
      {MIME32, "9 h=", true},
      {MIME32, "9H", false},
      {Base32, "MY======", true},
      {Base32, "my======", false},
      {Base32, "M0", false},
      {Base64, "Zm9v\r\nYmFy==", true},
      {Base64, "Zm9v\t", false},
      {Base64, "Zm 9v", false},
      {Radix64, "MTIzNDU2Nzg5\r\n=Ic8C", true},
      {Radix64, "MTIzNDU2Nzg5", false},
      {Radix64, "MTIzNDU2Nzg5\r\n=Ic8D", false},
      {Radix64, "MTIz NDU2Nzg5\r\n=Ic8C", false},
      {BCrypt, "./Az09", true},
      {BCrypt, "./A=", false},
      {UU, "#86)C", true},
      {UU, "#86 )C", true},  // spaces inside a line are not counted
      {UU, "`#86)C", true},
      {UU, "#86)", false},  // ends inside a line
      {UU, "#86)C\r\n", false},
      {UU, "N", false},
      {UU, "#86)a", false},
      {XX, "1MK7X", true},
      {Escape, "ab\\x41\\n\\q\\\\", true},
      {Escape, "\\x4", false},
      {Escape, "\\x4g", false},
      {Escape, "a\\", false},
      {Escape, "a\x01", false},
      {Escape, "a\x80", false},
      {BE32, "1234", true},
      {BE32, "12345", false},
      {BE64, "12345678", true},
      {UTF8, "\xFF", true},
  };
  for (const ValidityCase& c : cases)
    EXPECT_EQ(c.format->IsValid(c.input), c.valid) << c.format->Name << " \"" << c.input << "\"";
}

TEST(FormatCases, ValidityOfEmptyAndNegativeSizes) {
  // The string and TBytes forms answer true for empty input whatever the format. A negative size
  // is not treated as empty by IsValid, which returns false, while Encode and Decode return an
  // empty result for it.
  for (TDECFormatClass format : AllFormats) {
    EXPECT_TRUE(format->IsValid(std::string())) << format->Name;
    EXPECT_TRUE(format->IsValid(TBytes{})) << format->Name;
    EXPECT_FALSE(format->IsValid("0000", -4)) << format->Name;
    EXPECT_EQ(format->Encode("abc", 0), "") << format->Name;
    EXPECT_EQ(format->Encode("abc", -1), "") << format->Name;
    EXPECT_EQ(format->Decode("abc", -1), "") << format->Name;
  }
  // The pointer form asks the format even for no data: Radix-64 then lacks its checksum.
  EXPECT_FALSE(Radix64->IsValid("", 0));
  EXPECT_TRUE(HEX->IsValid("", 0));
  EXPECT_TRUE(HEX->IsValid("0a", 2));
  // With size 1 only the 0 is seen, and an odd number of digits is not valid.
  EXPECT_FALSE(HEX->IsValid("0a", 1));
}

TEST(FormatCases, RadixLineLength) {
  RadixLineGuard guard;
  // The line length belongs to the class and not to an object, so this check holds only if tests
  // that ran earlier in the same process have put back 76.
  EXPECT_EQ(TFormat_Radix64::GetCharsPerLine(), 76u);
  const std::string data = "123456789";  // 12 characters of Base64
  // Twelve characters split into 5, 5 and 2; the short last line also gets its line break before
  // the checksum.
  TFormat_Radix64::SetCharsPerLine(5);
  EXPECT_EQ(Enc(Radix64, data), "MTIzN\r\nDU2Nz\r\ng5\r\n=Ic8C");
  // Twelve is a multiple of 4, and the full last line must not be followed by an empty one.
  TFormat_Radix64::SetCharsPerLine(4);
  EXPECT_EQ(Enc(Radix64, data), "MTIz\r\nNDU2\r\nNzg5\r\n=Ic8C");
  // PGP shares the setting made through TFormat_Radix64.
  EXPECT_EQ(Enc(&TFormat_PGP::ClassDesc, data), "MTIz\r\nNDU2\r\nNzg5\r\n=Ic8C");
  TFormat_Radix64::SetCharsPerLine(12);
  EXPECT_EQ(Enc(Radix64, data), "MTIzNDU2Nzg5\r\n=Ic8C");
  // The text was broken every 4 characters while the setting is now 12: decoding does not depend
  // on the line length in force.
  EXPECT_EQ(Dec(Radix64, "MTIz\r\nNDU2\r\nNzg5\r\n=Ic8C"), data);
  // A length of 0 is refused before anything is stored, so 12 stays in force, as the last check
  // confirms.
  ExpectError<EArgumentOutOfRangeException>([&] { TFormat_Radix64::SetCharsPerLine(0); },
                                            "Invalid number of chars per line: 0");
  EXPECT_EQ(TFormat_Radix64::GetCharsPerLine(), 12u);
}

TEST(FormatCases, RadixChecksumCatchesEveryChangedCharacter) {
  const std::string armour = Enc(Radix64, "\x10\x20\x30\x40\x50\x60\x70");
  // Seven bytes give 12 characters including padding. They fit on one line, so the first carriage
  // return marks the end of the data; with lines shorter than 12 the loop would cover only part of
  // it.
  const std::size_t dataLength = armour.find('\r');
  for (std::size_t i = 0; i < dataLength; ++i) {
    std::string changed = armour;
    // The replacement must differ from the present character, so an A becomes B and anything else
    // becomes A.
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    // A change that leaves the decoded bytes alike also leaves the checksum right, so it cannot be
    // detected. The data ends in cA==, where turning the A into B touches only unused bits, and a
    // character put in place of the last = follows the one that already ended the input.
    if (Dec(Base64, changed.substr(0, dataLength)) == Dec(Base64, armour.substr(0, dataLength)))
      continue;  // the change hit padding bits only
    EXPECT_THROW(Dec(Radix64, changed), EDECFormatException) << i;
    EXPECT_FALSE(Radix64->IsValid(changed)) << i;
  }
}
