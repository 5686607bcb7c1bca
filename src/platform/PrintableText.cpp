/*
 * Copies text byte by byte, replacing control characters so that a name cannot steer the terminal.
 */
#include "platform/PrintableText.h"

std::string PrintableName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // U+0085 is the byte pair C2 85 and becomes one "?"; C2 A9, a printable character, is kept.
    const bool c1Control = byte == 0xC2 && i + 1 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1Control) ++i;
    out += (byte < 0x20 || byte == 0x7F || c1Control) ? '?' : text[i];
  }
  return out;
}
