// C-style escapes: printable ASCII stays, backslash and double quote are escaped, the
// control characters 7-13 get their letters and every other byte becomes \xHH.
#include "dec/format/DECFormat.h"
#include "dec/format/DECFormatCodec.h"

namespace {

// The index is the byte minus 7, so n at index 3 stands for byte 10.
constexpr std::string_view ControlLetters{"abtnvfr"};  // bytes 7 to 13
constexpr std::uint8_t FirstControl = 7;

// The byte of an escape letter in either case, or -1.
int ControlByte(std::uint8_t letter) {
  // Setting bit 0x20 folds upper case to lower: N (4E) becomes n (6E).
  const auto at = ControlLetters.find(static_cast<char>(letter | 0x20));
  return at == std::string_view::npos ? -1 : FirstControl + static_cast<int>(at);
}

TBytes EscapeEncode(const TDECFormatClassDesc&, TByteView source) {
  // Four characters per byte is the worst case, reached by \xHH; the result is trimmed afterwards.
  TBytes result(source.size() * 4);
  std::uint8_t* out = result.data();
  for (std::uint8_t b : source) {
    // Must come before the printable range, which contains both characters and would let them
    // through unescaped.
    if (b == '\\' || b == '"') {
      *out++ = '\\';
      *out++ = b;
    } else if (b >= 0x20 && b <= 0x7F) {
      *out++ = b;
    } else if (b >= FirstControl && b < FirstControl + ControlLetters.size()) {
      *out++ = '\\';
      *out++ = static_cast<std::uint8_t>(ControlLetters[b - FirstControl]);
    } else {
      *out++ = '\\';
      *out++ = 'x';
      *out++ = static_cast<std::uint8_t>(dec_format::HexTable[b >> 4]);
      *out++ = static_cast<std::uint8_t>(dec_format::HexTable[b & 15]);
    }
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

// Unescaped bytes are copied whatever their value. Each escape shrinks, so the source size is
// enough for the result.
TBytes EscapeDecode(const TDECFormatClassDesc& cls, TByteView source) {
  TBytes result(source.size());
  std::size_t length = 0;
  for (std::size_t at = 0; at < source.size(); ++at) {
    std::uint8_t c = source[at];
    if (c == '\\') {
      if (++at == source.size()) break;
      c = source[at];
      if (c == 'x' || c == 'X') {
        // Each digit's position is checked before it is read. A cut-off escape such as \x4 yields
        // -1 for the missing digit and raises.
        const int high = at + 1 < source.size() ? dec_format::HexDigitValue(source[at + 1]) : -1;
        const int low = at + 2 < source.size() ? dec_format::HexDigitValue(source[at + 2]) : -1;
        if (high < 0 || low < 0) dec_format::RaiseInvalidFormat(cls);
        c = static_cast<std::uint8_t>(high << 4 | low);
        at += 2;
      } else if (const int control = ControlByte(c); control >= 0) {
        c = static_cast<std::uint8_t>(control);
      }
    }
    result[length++] = c;
  }
  result.resize(length);
  return result;
}

// Stricter than EscapeDecode: raw bytes outside 20 to 7F and a backslash at the very end are
// refused.
bool EscapeIsValid(const TDECFormatClassDesc&, TByteView source) {
  for (std::size_t at = 0; at < source.size(); ++at) {
    const std::uint8_t c = source[at];
    if (c < 0x20 || c > 0x7F) return false;
    if (c != '\\') continue;
    if (++at == source.size()) return false;
    const std::uint8_t next = source[at];
    if (next < 0x20 || next > 0x7F) return false;
    if (next == 'x' || next == 'X') {
      // Here at is the index of the x, so the second digit lies at at + 2 and that index must
      // exist.
      if (at + 2 >= source.size() || dec_format::HexDigitValue(source[at + 1]) < 0 ||
          dec_format::HexDigitValue(source[at + 2]) < 0)
        return false;
      // Steps onto the second digit; the loop's own increment then moves past it.
      at += 2;
    }
  }
  return true;
}

constexpr TDECFormatFunctions EscapeFunctions{&EscapeEncode, &EscapeDecode, &EscapeIsValid};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_ESCAPE, TDECFormat, EscapeFunctions, "", dec_format::HexTable);
