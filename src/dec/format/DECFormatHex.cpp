// Hexadecimal in upper and lower case.
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

using dec_format::HexTable;
using dec_format::TCharPositions;

constexpr std::string_view HexLTable{"0123456789abcdefhX$ ABCDEFHx()[]{},;:-_/\\*+\"'\t\n\r"};

constexpr std::int16_t NotAccepted = -1;
constexpr std::int16_t Separator = 16;

// The table's search: the character itself among positions 0-18, then its upper-case
// form among the digits 0-15. With the upper-case table that accepts digits in either case
// and X, x, $ and the space as separators; with the lower-case one only lower-case digits
// and h, X and $.
TCharPositions HexCharValues(std::string_view table) {
  const TByteView bytes(reinterpret_cast<const std::uint8_t*>(table.data()), table.size());
  TCharPositions values;
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<std::uint8_t>(b);
    std::int32_t p = TDECFormat::TableFindBinary(c, bytes, 18);
    if (p < 0) p = TDECFormat::TableFindBinary(TDECFormat::UpCaseBinary(c), bytes, 16);
    values[b] = p < 0 ? NotAccepted : p < 16 ? static_cast<std::int16_t>(p) : Separator;
  }
  return values;
}

TBytes HexEncode(const TDECFormatClassDesc& cls, TByteView source) {
  const std::string_view table = cls.CharTable;
  TBytes result(source.size() * 2);
  std::uint8_t* out = result.data();
  for (std::uint8_t b : source) {
    *out++ = static_cast<std::uint8_t>(table[b >> 4]);
    *out++ = static_cast<std::uint8_t>(table[b & 15]);
  }
  return result;
}

// The first separator drops everything decoded so far (a prefix such as 0x or $); later
// ones are ignored. A digit without a partner at the end is dropped.
TBytes HexDecode(const TDECFormatClassDesc& cls, TByteView source) {
  const TCharPositions values = HexCharValues(cls.CharTable);
  TBytes result(source.size() / 2);
  std::size_t length = 0;
  bool separatorSeen = false;
  int highNibble = -1;
  for (std::uint8_t c : source) {
    const int value = values[c];
    if (value == NotAccepted) dec_format::RaiseInvalidFormat(cls);
    if (value == Separator) {
      if (!separatorSeen) {
        separatorSeen = true;
        length = 0;
        highNibble = -1;
      }
    } else if (highNibble < 0) {
      highNibble = value;
    } else {
      result[length++] = static_cast<std::uint8_t>(highNibble << 4 | value);
      highNibble = -1;
    }
  }
  result.resize(length);
  return result;
}

bool HexIsValid(const TDECFormatClassDesc& cls, TByteView source) {
  return source.size() % 2 == 0 && dec_format::AllCharsIn(source, cls.CharTable);
}

constexpr TDECFormatFunctions HexFunctions{&HexEncode, &HexDecode, &HexIsValid};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_HEX, TDECFormat, HexFunctions, "0123456789ABCDEF", HexTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_HEXL, TFormat_HEX, HexFunctions, "0123456789abcdef", HexLTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_Base16, TFormat_HEX, HexFunctions, "0123456789ABCDEF", HexTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_Base16L, TFormat_HEXL, HexFunctions, "0123456789abcdef", HexLTable);
