/*
 * Adds up shifted copies of y, one for each set bit of x, reducing after each shift.
 */
#include "GHashReference.h"

TBytes GHashReferenceMultiply(TByteView x, TByteView y) {
  TBytes z(16, 0), v(y.begin(), y.begin() + 16);
  for (int i = 0; i < 128; ++i) {
    if ((x[i / 8] >> (7 - i % 8)) & 1)
      for (int j = 0; j < 16; ++j) z[j] ^= v[j];
    const bool carry = v[15] & 1;
    for (int j = 15; j > 0; --j) v[j] = static_cast<std::uint8_t>((v[j] >> 1) | (v[j - 1] << 7));
    v[0] >>= 1;
    // The bit shifted out is x^128, which equals 1 + x + x^2 + x^7, the bits of 0xE1.
    if (carry) v[0] ^= 0xE1;
  }
  return z;
}
