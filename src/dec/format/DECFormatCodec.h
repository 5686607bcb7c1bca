#pragma once
// Pieces shared by the format implementations (not part of the public interface).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dec/format/DECFormatBase.h"

namespace dec_format {

// The character table of TFormat_HEX, inherited by the classes below it that bring none.
inline constexpr std::string_view HexTable{"0123456789ABCDEFX$ abcdefhHx()[]{},;:-_/\\*+\"'\t\n\r"};

// EDECFormatException "Input is not an valid %s format" with the class's short name.
[[noreturn]] void RaiseInvalidFormat(const TDECFormatClassDesc& cls);

// For every byte value its first position among table[0..last], or -1: the answer of
// TableFindBinary for all 256 values at once.
using TCharPositions = std::array<std::int16_t, 256>;
TCharPositions CharPositions(std::string_view table, std::int32_t last);

// True when every byte of source occurs in chars.
bool AllCharsIn(TByteView source, std::string_view chars);

// The value 0-15 of a hexadecimal digit in either case, or -1.
inline int HexDigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hexadecimal decoding carried from one piece of an input to the next: a digit without its
// partner waits for the next piece, and is dropped at the end of the input. Later
// separators are ignored.
class THexDecoder {
 public:
  explicit THexDecoder(const TDECFormatClassDesc& cls);
  // Appends the bytes of Source to Out. The first separator of the whole input drops
  // everything decoded before it (a prefix such as 0x or $): true when it was in Source, Out
  // then holds only what followed it, and the caller drops what earlier pieces gave.
  bool Feed(TByteView source, std::vector<std::uint8_t>& out);

 private:
  const TDECFormatClassDesc& cls_;
  TCharPositions values_;
  bool separatorSeen_ = false;
  int highNibble_ = -1;
};

// The 64-symbol decoding, four symbols to three bytes, carried from one piece of an input
// to the next. Values maps characters to 0-63, SextetEnd for those that end the input, or
// -1 for those that are skipped (or that end the input, when StopAtUnknown).
inline constexpr std::int16_t SextetEnd = 64;
class TSextetDecoder {
 public:
  TSextetDecoder(const TCharPositions& values, bool stopAtUnknown)
      : values_(values), stopAtUnknown_(stopAtUnknown) {}
  void Feed(TByteView source, std::vector<std::uint8_t>& out);
  // A final group of two or three symbols gives one or two bytes.
  void Finish(std::vector<std::uint8_t>& out);

 private:
  TCharPositions values_;
  bool stopAtUnknown_;
  bool ended_ = false;
  std::uint32_t group_ = 0;
  int symbols_ = 0;
};

// The character values of the Base64 table: positions 0-63 are symbols, = and the space
// end the input, all else is skipped.
TCharPositions Base64Values(std::string_view table);
// The same for the bcrypt table, where any other character ends the input.
TCharPositions BCryptValues(std::string_view table);

}  // namespace dec_format
