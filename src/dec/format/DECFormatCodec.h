#pragma once
// Pieces shared by the format implementations (not part of the public interface).

#include <array>
#include <cstdint>
#include <string_view>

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

}  // namespace dec_format
