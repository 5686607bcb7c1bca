#pragma once
// XOR of byte ranges in wide steps, for the inner loops of the block modes.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Dest = A XOR B over N bytes; Dest may be A or B.
inline void XorTo(std::uint8_t* dest, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    std::uint64_t x[2], y[2];
    std::memcpy(x, a + i, 16);
    std::memcpy(y, b + i, 16);
    x[0] ^= y[0];
    x[1] ^= y[1];
    std::memcpy(dest + i, x, 16);
  }
  for (; i < n; ++i) dest[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
}

// Dest = Dest XOR Source over N bytes.
inline void XorInto(std::uint8_t* dest, const std::uint8_t* source, std::size_t n) {
  XorTo(dest, dest, source, n);
}
