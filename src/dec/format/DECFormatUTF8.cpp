// UTF-8 text to UTF-16 code units, low byte first, and back. Malformed input (broken
// UTF-8 sequences, unpaired surrogates) becomes U+FFFD, one per maximal broken part.
#include "dec/format/DECFormat.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Reads one code point at source[at] and advances at past it.
char32_t NextUTF8(TByteView source, std::size_t& at) {
  // The lead byte is consumed even when it proves invalid, so the caller's loop moves on with each
  // call.
  const std::uint8_t lead = source[at++];
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  // C0 and C1 are left out because they could only begin overlong forms; like stray continuation
  // bytes they end in the replacement branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
    // A smaller second byte would encode a value below 0x10000, which has a shorter form.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return Replacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (at == source.size()) return Replacement;
    const std::uint8_t b = source[at];
    // The offending byte is not consumed and is read next as a lead: E2 82 41 gives U+FFFD and
    // then A.
    if (k == 0 ? (b < low || b > high) : !IsContinuation(b)) return Replacement;
    // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    cp = cp << 6 | (b & 0x3F);
    ++at;
  }
  return cp;
}

void PutUTF16(TBytes& out, char32_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

TBytes UTF8ToUTF16(const TDECFormatClassDesc&, TByteView source) {
  TBytes result;
  // Two bytes per source byte is the upper bound, reached by ASCII; a four-byte sequence gives
  // just four.
  result.reserve(source.size() * 2);
  for (std::size_t at = 0; at < source.size();) {
    const char32_t cp = NextUTF8(source, at);
    // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits 0x3D and
    // lower ten bits 0x200 give D83D and DE00.
    if (cp >= 0x10000) {
      PutUTF16(result, 0xD800 + ((cp - 0x10000) >> 10));
      PutUTF16(result, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      PutUTF16(result, cp);
    }
  }
  return result;
}

void PutUTF8(TBytes& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<std::uint8_t>(cp));
  } else if (cp < 0x800) {
    // The lead byte needs no mask, as the range test leaves at most five bits after the shift.
    out.push_back(static_cast<std::uint8_t>(0xC0 | cp >> 6));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<std::uint8_t>(0xE0 | cp >> 12));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<std::uint8_t>(0xF0 | cp >> 18));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  }
}

// Reads Size div 2 code units; a trailing odd byte is ignored.
TBytes UTF16ToUTF8(const TDECFormatClassDesc&, TByteView source) {
  const std::size_t units = source.size() / 2;
  const auto unitAt = [source](std::size_t i) {
    return static_cast<char32_t>(source[2 * i] | source[2 * i + 1] << 8);
  };
  TBytes result;
  // A single unit needs at most three bytes, and a surrogate pair four for its two units.
  result.reserve(units * 3);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // The index test comes before the look ahead, so a high surrogate in last place is never
    // paired with bytes past the end.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 &&
        unitAt(i + 1) <= 0xDFFF) {
      PutUTF8(result, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      // Skips the low surrogate just used, which would otherwise be replaced as unpaired.
      ++i;
    } else {
      PutUTF8(result, unit >= 0xD800 && unit <= 0xDFFF ? Replacement : unit);
    }
  }
  return result;
}

// Both directions replace malformed input instead of raising, so there is nothing to refuse.
bool AlwaysValid(const TDECFormatClassDesc&, TByteView) { return true; }

// Encoding means UTF-8 to UTF-16 here, and decoding the way back.
constexpr TDECFormatFunctions UTF8Functions{&UTF8ToUTF16, &UTF16ToUTF8, &AlwaysValid};

}  // namespace

DEC_DEFINE_FORMAT_CLASS(TFormat_UTF8, TDECFormat, UTF8Functions, "", "");
