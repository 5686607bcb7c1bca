/*
 * Converts text between UTF-8, Windows-1252 and UTF-16, one code point at a time. The conversions
 * from UTF-8 share one decoder, ForEachCodePoint, whose callback encodes each code point for the
 * target; those to UTF-8 decode their own input and share AppendUtf8. Malformed input never stops
 * a conversion: it comes out as U+FFFD, or as "?" in Windows-1252, which lacks that character.
 */
#include "platform/TextEncoding.h"

#include <cstdint>
#include <functional>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; the unassigned ones keep their own value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Windows1252ToCodePoint(std::uint8_t b) {
  return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

// Outside the two ranges where byte and code point agree, the table is searched: U+20AC sits at
// index 0 and gives 0x80.
char CodePointToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// Calls Emit for each code point of UTF-8 text.
void ForEachCodePoint(std::string_view utf8, const std::function<void(char32_t)>& emit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. A smaller result is an overlong form: E0 80
    // 80 decodes to 0, below 0x800.
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      // 0xC0 and 0xC1 are left out, as they could only begin overlong forms.
      length = 2;
      c = lead & 0x1Fu;
      minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      c = lead & 0x0Fu;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4;
      c = lead & 0x07u;
      minimum = 0x10000;
    }
    // Length 0 marks a byte that cannot begin a sequence. The bounds are checked first, so the
    // loop never reads past the end.
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0u) == 0x80u;
      c = (c << 6) | (next & 0x3Fu);
    }
    valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (valid) {
      emit(c);
      i += static_cast<std::size_t>(length);
    } else {
      emit(kReplacement);
      // Skips one byte only, so a good character behind a broken sequence survives: E2 41 gives
      // U+FFFD, then "A".
      ++i;
    }
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  ForEachCodePoint(utf8, [&](char32_t c) { out += CodePointToWindows1252(c); });
  return out;
}

std::size_t Utf8ToWindows1252(std::string_view utf8, std::span<std::uint8_t> out) {
  std::size_t size = 0;
  ForEachCodePoint(utf8, [&](char32_t c) {
    out[size++] = static_cast<std::uint8_t>(CodePointToWindows1252(c));
  });
  return size;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(out, Windows1252ToCodePoint(static_cast<std::uint8_t>(b)));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  ForEachCodePoint(utf8, [&](char32_t c) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
      // 0x200, give 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    // A high surrogate is joined only with a low one right behind it; otherwise it is replaced
    // alone and the next unit is judged by itself.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}
