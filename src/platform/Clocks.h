#pragma once
// The two clocks the random generator mixes into its pool.

#include <cstdint>

// Milliseconds since local midnight, from the wall clock.
std::uint32_t MillisecondsSinceLocalMidnight();
// A monotonic counter in units of 100 ns.
std::uint64_t MonotonicTicks100ns();
