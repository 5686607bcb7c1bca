#pragma once
// Random bytes from the operating system, for seeding; too slow to serve bulk data.

#include <cstddef>
#include <cstdint>

// Fills Size bytes from the kernel's random source (or /dev/urandom where the call is
// missing); false when it cannot be had.
bool ReadSystemEntropy(std::uint8_t* out, std::size_t size);
