#include "support/TestSupport.h"

#include <random>

TBytes RandomTestBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  TBytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

std::string ToHex(TByteView bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

TBytes FromHex(const std::string& hex) {
  TBytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}
