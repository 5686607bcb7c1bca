// Base32 of RFC 4648, most significant bit first, padded with = to whole groups of eight.
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

constexpr std::string_view Base32Alphabet{"ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"};

TBytes Base32Encode(const TDECFormatClassDesc&, TByteView source) {
  // Filling with = up front leaves no padding step for the end: 1 byte gives (1 + 4) / 5 * 8 = 8
  // characters, of which two get overwritten.
  TBytes result((source.size() + 4) / 5 * 8, '=');
  std::size_t length = 0;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (std::uint8_t b : source) {
    // At most 4 bits wait from the byte before, so 12 are in use and the mask drops only bits
    // already written.
    bits = (bits << 8 | b) & 0xFFFF;
    bitCount += 8;
    while (bitCount >= 5) {
      bitCount -= 5;
      result[length++] = static_cast<std::uint8_t>(Base32Alphabet[(bits >> bitCount) & 31]);
    }
  }
  // Left-over bits are moved up and filled with zeros: 0x66 writes 01100 as M, then 110 becomes
  // 11000, Y, giving MY======.
  if (bitCount > 0)
    result[length] = static_cast<std::uint8_t>(Base32Alphabet[(bits << (5 - bitCount)) & 31]);
  return result;
}

// Letters in either case; the digit 0 is read as the letter O. The first = ends the input.
int Base32Value(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  if (c == '0') return 'O' - 'A';
  return -1;
}

TBytes Base32Decode(const TDECFormatClassDesc&, TByteView source) {
  // An upper bound, as padding is counted too: MY====== reserves 5 bytes and the final resize
  // keeps 1.
  TBytes result(source.size() * 5 / 8);
  std::size_t length = 0;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (std::uint8_t c : source) {
    if (c == '=') break;
    const int value = Base32Value(c);
    if (value < 0) throw EDECFormatException::CreateFmt("Invalid character (#%d) in input", c);
    bits = (bits << 5 | static_cast<std::uint32_t>(value)) & 0xFFFF;
    bitCount += 5;
    // Fewer than 8 bits left at the end are dropped unchecked, so a lone M decodes to nothing.
    if (bitCount >= 8) {
      bitCount -= 8;
      result[length++] = static_cast<std::uint8_t>(bits >> bitCount);
    }
  }
  result.resize(length);
  return result;
}

bool Base32IsValid(const TDECFormatClassDesc&, TByteView source) {
  return dec_format::AllCharsIn(source, "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567=");
}

constexpr TDECFormatFunctions Base32Functions{&Base32Encode, &Base32Decode, &Base32IsValid};

}  // namespace

// The three functions ignore their descriptor, so the table given here does not affect coding or
// validation.
DEC_DEFINE_FORMAT_CLASS(TFormat_Base32, TFormat_HEX, Base32Functions, Base32Alphabet,
                        dec_format::HexTable);
