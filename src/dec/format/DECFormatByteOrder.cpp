// Byte swaps inside 16-, 32- and 64-bit units; encoding and decoding are the same
// operation.
#include <algorithm>

#include "dec/format/DECFormat.h"

namespace {

// A length that is no multiple of the unit gives an empty result.
template <std::size_t Unit>
TBytes SwapUnits(const TDECFormatClassDesc&, TByteView source) {
  if (source.size() % Unit != 0) return {};
  TBytes result(source.begin(), source.end());
  for (auto unit = result.begin(); unit != result.end(); unit += Unit)
    std::reverse(unit, unit + Unit);
  return result;
}

template <std::size_t Unit>
bool IsWholeUnits(const TDECFormatClassDesc&, TByteView source) {
  return source.size() % Unit == 0;
}

template <std::size_t Unit>
constexpr TDECFormatFunctions SwapFunctions{&SwapUnits<Unit>, &SwapUnits<Unit>,
                                            &IsWholeUnits<Unit>};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_BigEndian16, TDECFormat, SwapFunctions<2>, "", "");
DEC_DEFINE_FORMAT_CLASS(TFormat_BigEndian32, TDECFormat, SwapFunctions<4>, "", "");
DEC_DEFINE_FORMAT_CLASS(TFormat_BigEndian64, TDECFormat, SwapFunctions<8>, "", "");
DEC_DEFINE_FORMAT_CLASS(TFormat_UTF16, TFormat_BigEndian16, SwapFunctions<2>, "", "");
