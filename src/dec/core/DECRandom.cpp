#include "dec/core/DECRandom.h"

#include "platform/ByteOrder.h"
#include "platform/Clocks.h"
#include "platform/Exceptions.h"

namespace {

// The generator needs a hash the core does not have; drawing before one is installed is a
// fault of the program, never a reason to hand out weaker bytes.
void NoGeneratorBuffer(void*, std::int32_t) {
  Assert(false, "RandomBuffer: no generator installed");
}
void NoGeneratorSeed(const void*, std::int32_t) {
  Assert(false, "RandomSeed: no generator installed");
}

}  // namespace

TRandomBufferProc DoRandomBuffer = &NoGeneratorBuffer;
TRandomSeedProc DoRandomSeed = &NoGeneratorSeed;

void RandomBuffer(void* buffer, std::int32_t size) { DoRandomBuffer(buffer, size); }

TBytes RandomBytes(std::int32_t size) {
  Assert(size >= 0, "RandomBytes: negative size");
  TBytes bytes(static_cast<std::size_t>(size));
  if (size > 0) RandomBuffer(bytes.data(), size);
  return bytes;
}

std::uint32_t RandomLong() {
  std::uint8_t bytes[4];
  RandomBuffer(bytes, 4);
  return LoadLE32(bytes);
}

void RandomSeed(const void* buffer, std::int32_t size) { DoRandomSeed(buffer, size); }
void RandomSeed() { RandomSeed(nullptr, -1); }

std::uint32_t RandomSystemTime() {
  const std::uint32_t millisOfDay = MillisecondsSinceLocalMidnight();
  const std::uint64_t ticks = MonotonicTicks100ns();
  return millisOfDay + static_cast<std::uint32_t>(ticks >> 32) + static_cast<std::uint32_t>(ticks);
}
