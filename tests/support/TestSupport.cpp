#include "support/TestSupport.h"

#include <random>

TBytes RandomTestBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  TBytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}
