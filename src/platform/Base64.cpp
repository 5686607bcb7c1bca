/*
 * Converts bytes to line-broken Base64 text and back. Both directions work on 24-bit groups held
 * in one integer, three bytes against four symbols. Decoding reports each kind of malformed input
 * through the same EConvertError.
 */
#include "platform/Base64.h"

#include <algorithm>
#include <cstdint>

#include "platform/Exceptions.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineLength = 76;

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void RaiseInvalid() { throw EConvertError("Invalid Base64 text"); }

}  // namespace

std::string Base64EncodeMime(std::string_view bytes) {
  std::string plain;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
    // With n input bytes the group yields n + 1 symbols and fills up with "=". The single byte
    // 0x4D gives group 0x4D0000, sextets 19 and 16, hence "TQ==".
    for (std::size_t k = 0; k < 4; ++k)
      plain += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  std::string out;
  for (std::size_t i = 0; i < plain.size(); i += kLineLength) {
    // Breaks go between lines only: the text does not end in CR LF, and empty input gives an empty
    // string.
    if (i > 0) out += "\r\n";
    out += plain.substr(i, kLineLength);
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string symbols;
  for (char c : text)
    if (c != '\r' && c != '\n') symbols += c;
  if (symbols.size() % 4 != 0) RaiseInvalid();
  std::string out;
  for (std::size_t i = 0; i < symbols.size(); i += 4) {
    const bool last = i + 4 == symbols.size();
    // Looks at the last two symbols only. A "=" in the first two reaches SextetOf, which returns
    // -1 and so raises.
    const std::size_t padding = (symbols[i + 3] == '=') + (symbols[i + 2] == '=');
    if (padding > 0 && !last) RaiseInvalid();
    if (symbols[i + 2] == '=' && symbols[i + 3] != '=') RaiseInvalid();
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int sextet = k >= 4 - padding ? 0 : SextetOf(symbols[i + k]);
      if (sextet < 0) RaiseInvalid();
      group = (group << 6) | static_cast<std::uint32_t>(sextet);
    }
    for (std::size_t k = 0; k < 3 - padding; ++k)
      out += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
  }
  return out;
}
