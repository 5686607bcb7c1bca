/*
 * Mixes one block into three chaining words. TigerTransform loads the block into a local array,
 * because KeySchedule rewrites the words between passes, and each Pass sends all eight through
 * Round. The registers are never swapped inside a pass; the argument order rotates their roles.
 * The chaining words stay untouched until the end, where they are combined with the result.
 */
#include "dec/hash/algorithms/TigerCompress.h"

#include "platform/ByteOrder.h"

namespace {

inline std::uint8_t Byte(std::uint64_t v, int i) { return static_cast<std::uint8_t>(v >> (8 * i)); }

// The even bytes of c, after x is mixed in, select what is subtracted from a, the odd bytes what
// is added to b.
inline void Round(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t x,
                  std::uint64_t mul) {
  const auto& t = TigerSBoxes;
  c ^= x;
  a -= t[0][Byte(c, 0)] ^ t[1][Byte(c, 2)] ^ t[2][Byte(c, 4)] ^ t[3][Byte(c, 6)];
  b += t[3][Byte(c, 1)] ^ t[2][Byte(c, 3)] ^ t[1][Byte(c, 5)] ^ t[0][Byte(c, 7)];
  b *= mul;
}

inline void Pass(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, const std::uint64_t x[8],
                 std::uint64_t mul) {
  Round(a, b, c, x[0], mul);
  Round(b, c, a, x[1], mul);
  Round(c, a, b, x[2], mul);
  Round(a, b, c, x[3], mul);
  Round(b, c, a, x[4], mul);
  Round(c, a, b, x[5], mul);
  Round(a, b, c, x[6], mul);
  Round(b, c, a, x[7], mul);
}

// Works in place, and each line uses words that earlier lines have just changed, so the order of
// the statements is part of the result.
inline void KeySchedule(std::uint64_t x[8]) {
  x[0] -= x[7] ^ 0xa5a5a5a5a5a5a5a5ULL;
  x[1] ^= x[0];
  x[2] += x[1];
  x[3] -= x[2] ^ (~x[1] << 19);
  x[4] ^= x[3];
  x[5] += x[4];
  x[6] -= x[5] ^ (~x[4] >> 23);
  x[7] ^= x[6];
  x[0] += x[7];
  x[1] -= x[0] ^ (~x[7] << 19);
  x[2] ^= x[1];
  x[3] += x[2];
  x[4] -= x[3] ^ (~x[2] >> 23);
  x[5] ^= x[4];
  x[6] += x[5];
  x[7] -= x[6] ^ 0x0123456789abcdefULL;
}

}  // namespace

void TigerTransform(std::uint64_t state[3], const std::uint8_t* block, std::uint32_t passes) {
  std::uint64_t x[8];
  for (int i = 0; i < 8; ++i) x[i] = LoadLE64(block + 8 * i);
  std::uint64_t a = state[0], b = state[1], c = state[2];
  Pass(a, b, c, x, 5);
  KeySchedule(x);
  Pass(c, a, b, x, 7);
  KeySchedule(x);
  Pass(b, c, a, x, 9);
  // Further passes as in the authors' reference code: multiplier 9, and the register names
  // move on after each pass, so the feed-forward below sees them moved.
  for (std::uint32_t pass = 3; pass < passes; ++pass) {
    KeySchedule(x);
    Pass(a, b, c, x, 9);
    const std::uint64_t t = a;
    a = c, c = b, b = t;
  }
  state[0] ^= a;
  state[1] = b - state[1];
  state[2] += c;
}
