// uuencode and xxencode lines: a length symbol, then four symbols per three bytes. Lines
// follow each other without terminators.
#include <algorithm>

#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

// Zero is written as the grave accent; the space comes at position 64, after the symbols, and so
// carries no value.
constexpr std::string_view UUTable{
    "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ \t\n\r"};
constexpr std::string_view XXTable{
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz \"()[]'\t\n\r"};

// 45 bytes are 15 whole groups, so a full line has 60 symbols after its length symbol, which is M
// in the uuencode table.
constexpr std::size_t MaxLineBytes = 45;
// Table positions from here on (space, tab, line breaks, ...) stand for no value.
constexpr int FirstNonSymbol = 64;

TBytes UUEncode(const TDECFormatClassDesc& cls, TByteView source) {
  const std::string_view table = cls.CharTable;
  const auto symbol = [table](std::uint32_t v) { return static_cast<std::uint8_t>(table[v & 63]); };
  const std::size_t lines = (source.size() + MaxLineBytes - 1) / MaxLineBytes;
  // An upper bound with room for the length symbols and an extra group per line; the unused end is
  // cut off below.
  TBytes result(lines + (source.size() + 2) / 3 * 4 + lines * 4);
  std::uint8_t* out = result.data();
  for (std::size_t at = 0; at < source.size(); at += MaxLineBytes) {
    const std::size_t count = std::min(MaxLineBytes, source.size() - at);
    *out++ = symbol(static_cast<std::uint32_t>(count));
    // A short last group is still written as four symbols; the length symbol tells the decoder how
    // many bytes are real.
    for (std::size_t i = 0; i < count; i += 3) {
      std::uint32_t v = 0;
      // Missing bytes become zero. The bytes 43 61 74 give 16, 54, 5 and 52, so the uuencode line
      // is #0V%T.
      for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (i + k < count ? source[at + i + k] : 0u);
      *out++ = symbol(v >> 18);
      *out++ = symbol(v >> 12);
      *out++ = symbol(v >> 6);
      *out++ = symbol(v);
    }
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

// A line's groups take only symbols 0-63 and skip every other character; the line count
// itself must be a symbol of value 45 or less.
TBytes UUDecode(const TDECFormatClassDesc& cls, TByteView source) {
  const dec_format::TCharPositions positions = dec_format::CharPositions(cls.CharTable, 64);
  TBytes result(source.size() / 4 * 3 + 3);
  std::size_t length = 0;
  std::size_t at = 0;
  while (at < source.size()) {
    const int count = positions[source[at++]];
    // A length must follow the previous line directly: a line break in its place has no position
    // and raises, and a space, at 64, exceeds the limit.
    if (count < 0 || count > static_cast<int>(MaxLineBytes)) dec_format::RaiseInvalidFormat(cls);
    for (int remaining = count; remaining > 0; remaining -= 3) {
      std::uint32_t group = 0;
      int symbols = 0;
      while (symbols < 4 && at < source.size()) {
        const int value = positions[source[at++]];
        // Skipped characters do not count towards the four symbols but do advance through the
        // input.
        if (value < 0 || value >= FirstNonSymbol) continue;
        group = group << 6 | static_cast<std::uint32_t>(value);
        ++symbols;
      }
      // Reached only when the input ends inside a group: the incomplete group is dropped without
      // an error and the outer loop ends as well.
      if (symbols < 4) break;
      const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(group >> 16),
                                     static_cast<std::uint8_t>(group >> 8),
                                     static_cast<std::uint8_t>(group)};
      // Keeps only the bytes the length announced, so a count of 4 takes three from the first
      // group and one from the second.
      for (int k = 0; k < std::min(remaining, 3); ++k) result[length++] = bytes[k];
    }
  }
  result.resize(length);
  return result;
}

// Uses positions from the whole table, so listed separators may stand inside a line while unlisted
// characters fail. Unlike UUDecode, it refuses a line that ends early.
bool UUIsValid(const TDECFormatClassDesc& cls, TByteView source) {
  const dec_format::TCharPositions positions =
      dec_format::CharPositions(cls.CharTable, static_cast<std::int32_t>(cls.CharTable.size()));
  std::size_t at = 0;
  while (at < source.size()) {
    const int count = positions[source[at++]];
    if (count < 0 || count > static_cast<int>(MaxLineBytes)) return false;
    // Rounds up to whole groups: a count of 4 requires 8 symbols, and a count of 0 none.
    for (int symbolsLeft = (count + 2) / 3 * 4; symbolsLeft > 0;) {
      if (at == source.size()) return false;
      const int value = positions[source[at++]];
      if (value < 0) return false;
      if (value < FirstNonSymbol) --symbolsLeft;
    }
  }
  return true;
}

constexpr TDECFormatFunctions UUFunctions{&UUEncode, &UUDecode, &UUIsValid};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_UU, TDECFormat, UUFunctions, "", UUTable);
// Shares all three functions with uuencode, which take the symbols from the class's table.
DEC_DEFINE_FORMAT_CLASS(TFormat_XX, TFormat_UU, UUFunctions, "", XXTable);
