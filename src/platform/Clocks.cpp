/*
 * Reads the wall clock and the monotonic clock and scales each to one integer.
 */
#include "platform/Clocks.h"

#include <ctime>

std::uint32_t MillisecondsSinceLocalMidnight() {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  tm local{};
  localtime_r(&wall.tv_sec, &local);
  return static_cast<std::uint32_t>(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + wall.tv_nsec / 1000000);
}

std::uint64_t MonotonicTicks100ns() {
  timespec mono{};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  // One second is 10,000,000 ticks, so 1.5 s after the clock's start gives 15,000,000.
  return static_cast<std::uint64_t>(mono.tv_sec) * 10000000u +
         static_cast<std::uint64_t>(mono.tv_nsec) / 100u;
}
