/*
 * Builds the 256-entry lookups that let the codecs classify a byte with one array access, and
 * raises their common error for malformed input.
 */
#include "dec/format/DECFormatCodec.h"

namespace dec_format {

void RaiseInvalidFormat(const TDECFormatClassDesc& cls) {
  throw EDECFormatException::CreateFmt("Input is not an valid %s format", cls.ShortName().c_str());
}

TCharPositions CharPositions(std::string_view table, std::int32_t last) {
  TCharPositions positions;
  positions.fill(-1);
  // Runs from back to front so that a character listed twice ends up with its lower position.
  for (std::int32_t p = static_cast<std::int32_t>(table.size()) - 1; p >= 0; --p)
    if (p <= last)
      positions[static_cast<std::uint8_t>(table[static_cast<std::size_t>(p)])] =
          static_cast<std::int16_t>(p);
  return positions;
}

bool AllCharsIn(TByteView source, std::string_view chars) {
  std::array<bool, 256> allowed{};
  for (char c : chars) allowed[static_cast<std::uint8_t>(c)] = true;
  for (std::uint8_t b : source)
    if (!allowed[b]) return false;
  return true;
}

}  // namespace dec_format
