// GHASH with carry-less products built from ordinary integer multiplies. Each operand is
// split into four parts that keep every fourth bit; in the product of two parts a column
// sums at most 16 bits, so its carries stay inside the three-bit holes above it (or leave
// the word) and masking the product keeps exactly the carry-less bits. A 64-bit multiply
// takes the same time for any operands on the CPUs this serves, so neither key nor data
// reaches a branch, an index or an early exit.
//
// An element is two 64-bit words loaded big-endian (High from bytes 0..7): as a 128-bit
// integer it is the bit-reflected polynomial, x^0 in the top bit. The integer product of
// two reflected elements is the reflected polynomial product shifted down by one bit.
#include "dec/cipher/DECGHashPortable.h"

#include "platform/ByteOrder.h"

namespace {

// The low 64 bits of the carry-less product of X and Y.
std::uint64_t CarrylessLow(std::uint64_t x, std::uint64_t y) {
  constexpr std::uint64_t m0 = 0x1111111111111111ULL, m1 = m0 << 1, m2 = m0 << 2, m3 = m0 << 3;
  const std::uint64_t x0 = x & m0, x1 = x & m1, x2 = x & m2, x3 = x & m3;
  const std::uint64_t y0 = y & m0, y1 = y & m1, y2 = y & m2, y3 = y & m3;
  const std::uint64_t z0 = (x0 * y0) ^ (x1 * y3) ^ (x2 * y2) ^ (x3 * y1);
  const std::uint64_t z1 = (x0 * y1) ^ (x1 * y0) ^ (x2 * y3) ^ (x3 * y2);
  const std::uint64_t z2 = (x0 * y2) ^ (x1 * y1) ^ (x2 * y0) ^ (x3 * y3);
  const std::uint64_t z3 = (x0 * y3) ^ (x1 * y2) ^ (x2 * y1) ^ (x3 * y0);
  return (z0 & m0) | (z1 & m1) | (z2 & m2) | (z3 & m3);
}

std::uint64_t ReverseBits(std::uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
  x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
  return ByteSwap64(x);
}

// The 128-bit carry-less product of X and Y, given Y's bit reversal as well: the high
// half is the reversed low half of the reversed operands, shifted into place.
struct TWide {
  std::uint64_t High, Low;
};

TWide Carryless(std::uint64_t x, std::uint64_t y, std::uint64_t yReversed) {
  return {ReverseBits(CarrylessLow(ReverseBits(x), yReversed)) >> 1, CarrylessLow(x, y)};
}

enum : std::size_t { KeyHigh, KeyLow, KeySum, KeyHighReversed, KeyLowReversed, KeySumReversed };

}  // namespace

void GHashPortableSetKey(const std::uint8_t h[16], std::uint64_t* key) {
  key[KeyHigh] = LoadBE64(h);
  key[KeyLow] = LoadBE64(h + 8);
  key[KeySum] = key[KeyHigh] ^ key[KeyLow];
  for (std::size_t i = 0; i < 3; ++i) key[KeyHighReversed + i] = ReverseBits(key[KeyHigh + i]);
}

void GHashPortableAbsorb(const std::uint64_t* key, std::uint8_t state[16], const std::uint8_t* data,
                         std::size_t blocks) {
  std::uint64_t high = LoadBE64(state), low = LoadBE64(state + 8);
  for (; blocks > 0; --blocks, data += 16) {
    high ^= LoadBE64(data);
    low ^= LoadBE64(data + 8);
    // Karatsuba: three 64x64 products make the 256-bit product v3:v2:v1:v0.
    const TWide top = Carryless(high, key[KeyHigh], key[KeyHighReversed]);
    const TWide bottom = Carryless(low, key[KeyLow], key[KeyLowReversed]);
    TWide middle = Carryless(high ^ low, key[KeySum], key[KeySumReversed]);
    middle.High ^= top.High ^ bottom.High;
    middle.Low ^= top.Low ^ bottom.Low;
    std::uint64_t v3 = top.High, v2 = top.Low ^ middle.High, v1 = bottom.High ^ middle.Low,
                  v0 = bottom.Low;
    // Undo the one-bit shift of the reflected product.
    v3 = (v3 << 1) | (v2 >> 63);
    v2 = (v2 << 1) | (v1 >> 63);
    v1 = (v1 << 1) | (v0 >> 63);
    v0 <<= 1;
    // Fold x^128..x^255 (v1:v0, x^255 in the lowest bit) back with x^128 = x^7 + x^2 + x + 1:
    // first v0 into v2:v1, then v1 into v3:v2.
    v2 ^= v0 ^ (v0 >> 1) ^ (v0 >> 2) ^ (v0 >> 7);
    v1 ^= (v0 << 63) ^ (v0 << 62) ^ (v0 << 57);
    v3 ^= v1 ^ (v1 >> 1) ^ (v1 >> 2) ^ (v1 >> 7);
    v2 ^= (v1 << 63) ^ (v1 << 62) ^ (v1 << 57);
    high = v3;
    low = v2;
  }
  StoreBE64(state, high);
  StoreBE64(state + 8, low);
}
