/*
 * Makes repeatable test input and converts between bytes, hexadecimal text and files. Both hex
 * writers share HexText and differ only in the digit table, and ReadFileBytes goes through
 * ReadFileText, whose binary mode keeps each byte as it is.
 */
#include "support/TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

TBytes RandomTestBytes(std::size_t count, std::uint32_t seed) {
  // The standard fixes the output of mt19937, so a seed gives the same bytes with any library;
  // each byte is the low eight bits of one draw.
  std::mt19937 gen(seed);
  TBytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

namespace {

std::string HexText(TByteView bytes, const char* digits) {
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (std::uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace

std::string ToHex(TByteView bytes) { return HexText(bytes, "0123456789abcdef"); }
std::string ToUpperHex(TByteView bytes) { return HexText(bytes, "0123456789ABCDEF"); }

TBytes FromHex(const std::string& hex) {
  TBytes bytes;
  // Works on whole pairs, so a last odd digit is dropped: "abc" gives the single byte 0xAB.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TBytes ReadFileBytes(const std::string& path) {
  const std::string text = ReadFileText(path);
  return TBytes(text.begin(), text.end());
}
