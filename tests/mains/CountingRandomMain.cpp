// The main of the test programs below dec/hash, where the library's generator is not linked:
// a counter in the random hooks gives every draw fresh bytes, and the tests reproducible ones.

#include <gtest/gtest.h>

#include <cstdint>

#include "dec/core/DECRandom.h"

namespace {

std::uint8_t nextByte = 0;

void CountingBuffer(void* buffer, std::int32_t size) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::int32_t i = 0; i < size; ++i) bytes[i] = nextByte++;
}

void CountingSeed(const void*, std::int32_t) { nextByte = 0; }

}  // namespace

int main(int argc, char** argv) {
  DoRandomBuffer = &CountingBuffer;
  DoRandomSeed = &CountingSeed;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
