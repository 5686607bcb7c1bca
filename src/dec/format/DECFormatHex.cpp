// Hexadecimal in upper and lower case.
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

using dec_format::HexTable;
using dec_format::TCharPositions;

// Positions 0 to 15 are the digits HexEncode writes and 16 to 18 (h, X and $) act as separators.
// The rest serves HexIsValid, which searches the whole table.
constexpr std::string_view HexLTable{"0123456789abcdefhX$ ABCDEFHx()[]{},;:-_/\\*+\"'\t\n\r"};

constexpr std::int16_t NotAccepted = -1;
// The first number above the digit values, so one lookup can return either a digit or this mark.
constexpr std::int16_t Separator = 16;

// The table's search: the character itself among positions 0-18, then its upper-case
// form among the digits 0-15. With the upper-case table that accepts digits in either case
// and X, x, $ and the space as separators; with the lower-case one only lower-case digits
// and h, X and $.
TCharPositions HexCharValues(std::string_view table) {
  const TByteView bytes(reinterpret_cast<const std::uint8_t*>(table.data()), table.size());
  TCharPositions values;
  // Searching once per byte value up front leaves Feed a single array access per character.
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

// The return value can be ignored because the result starts empty and Feed clears it itself at a
// prefix. An unpaired last digit vanishes with the temporary decoder.
TBytes HexDecode(const TDECFormatClassDesc& cls, TByteView source) {
  TBytes result;
  dec_format::THexDecoder(cls).Feed(source, result);
  return result;
}

// Separators count towards the even length, so 0x41 passes with its four characters.
bool HexIsValid(const TDECFormatClassDesc& cls, TByteView source) {
  return source.size() % 2 == 0 && dec_format::AllCharsIn(source, cls.CharTable);
}

constexpr TDECFormatFunctions HexFunctions{&HexEncode, &HexDecode, &HexIsValid};

}  // namespace

// Keeps a reference to the class description for the error message, so that description must
// outlive the decoder.
dec_format::THexDecoder::THexDecoder(const TDECFormatClassDesc& cls)
    : cls_(cls), values_(HexCharValues(cls.CharTable)) {}

// In 0x41 the 0 waits as a high digit, x discards it, and 4 and 1 give the byte 41; the call
// returns true.
bool dec_format::THexDecoder::Feed(TByteView source, std::vector<std::uint8_t>& out) {
  out.reserve(out.size() + source.size() / 2 + 1);
  bool restarted = false;
  for (std::uint8_t c : source) {
    const int value = values_[c];
    if (value == NotAccepted) RaiseInvalidFormat(cls_);
    if (value == Separator) {
      // Later separators leave the waiting digit alone, so they may even stand between the two
      // digits of a byte.
      if (!separatorSeen_) {
        separatorSeen_ = restarted = true;
        out.clear();
        highNibble_ = -1;
      }
    } else if (highNibble_ < 0) {
      highNibble_ = value;
    } else {
      // The waiting digit may come from an earlier piece, since highNibble_ outlives the call.
      out.push_back(static_cast<std::uint8_t>(highNibble_ << 4 | value));
      highNibble_ = -1;
    }
  }
  return restarted;
}

DEC_DEFINE_FORMAT_CLASS(TFormat_HEX, TDECFormat, HexFunctions, "0123456789ABCDEF", HexTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_HEXL, TFormat_HEX, HexFunctions, "0123456789abcdef", HexLTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_Base16, TFormat_HEX, HexFunctions, "0123456789ABCDEF", HexTable);
DEC_DEFINE_FORMAT_CLASS(TFormat_Base16L, TFormat_HEXL, HexFunctions, "0123456789abcdef", HexLTable);
