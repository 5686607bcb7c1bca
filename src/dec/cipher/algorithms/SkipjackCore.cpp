/*
 * Encrypts and decrypts a block as four 16-bit words over 32 steps, each passing one word through
 * the keyed permutation G and mixing in a step counter. The schedule merges each key byte into its
 * own copy of the F table, so the steps do not touch the key itself. Decryption walks the same
 * steps backwards with the same tables.
 */
#include "dec/cipher/algorithms/SkipjackCore.h"

#include "platform/ByteOrder.h"

namespace dec_algo {

namespace {

// The G permutation of step k (0-based) uses key bytes 4k ... 4k + 3, cyclically.
inline std::uint16_t G(const SkipjackKeySchedule& s, int k, std::uint16_t w) {
  // Step 2 starts at 8 and uses key bytes 8, 9, 0 and 1; the pattern repeats every five steps.
  const int base = (4 * k) % 10;
  std::uint8_t g1 = w >> 8, g2 = w & 0xff;
  // Each half is changed only by a value looked up from the other half, so G can be undone without
  // inverting the F table.
  g1 ^= s.Table[base][g2];
  g2 ^= s.Table[(base + 1) % 10][g1];
  g1 ^= s.Table[(base + 2) % 10][g2];
  g2 ^= s.Table[(base + 3) % 10][g1];
  return static_cast<std::uint16_t>(g1 << 8 | g2);
}

inline std::uint16_t GInverse(const SkipjackKeySchedule& s, int k, std::uint16_t w) {
  const int base = (4 * k) % 10;
  std::uint8_t g1 = w >> 8, g2 = w & 0xff;
  // The same four XORs in reverse order cancel those of G.
  g2 ^= s.Table[(base + 3) % 10][g1];
  g1 ^= s.Table[(base + 2) % 10][g2];
  g2 ^= s.Table[(base + 1) % 10][g1];
  g1 ^= s.Table[base][g2];
  return static_cast<std::uint16_t>(g1 << 8 | g2);
}

// Rule A for steps 1-8 and 17-24, rule B for the others.
constexpr bool RuleA(int step) { return step < 8 || (step >= 16 && step < 24); }

}  // namespace

void SkipjackMakeSchedule(const std::uint8_t* key10, SkipjackKeySchedule& schedule) {
  for (int i = 0; i < 10; ++i)
    for (int x = 0; x < 256; ++x) schedule.Table[i][x] = kSkipjackFTable[x ^ key10[i]];
}

void SkipjackEncryptBlock(const SkipjackKeySchedule& schedule, const std::uint8_t* in,
                          std::uint8_t* out) {
  std::uint16_t w1 = LoadBE16(in), w2 = LoadBE16(in + 2), w3 = LoadBE16(in + 4),
                w4 = LoadBE16(in + 6);
  for (int k = 0; k < 32; ++k) {
    const std::uint16_t counter = static_cast<std::uint16_t>(k + 1);
    const std::uint16_t g = G(schedule, k, w1);
    if (RuleA(k)) {
      // Computed before the shift below overwrites w4.
      const std::uint16_t n1 = g ^ w4 ^ counter;
      w4 = w3;
      w3 = w2;
      w2 = g;
      w1 = n1;
    } else {
      // Uses w1 as it was before G, and w2 before g replaces it.
      const std::uint16_t n3 = w1 ^ w2 ^ counter;
      w1 = w4;
      w4 = w3;
      w3 = n3;
      w2 = g;
    }
  }
  StoreBE16(out, w1);
  StoreBE16(out + 2, w2);
  StoreBE16(out + 4, w3);
  StoreBE16(out + 6, w4);
}

void SkipjackDecryptBlock(const SkipjackKeySchedule& schedule, const std::uint8_t* in,
                          std::uint8_t* out) {
  std::uint16_t w1 = LoadBE16(in), w2 = LoadBE16(in + 2), w3 = LoadBE16(in + 4),
                w4 = LoadBE16(in + 6);
  for (int k = 31; k >= 0; --k) {
    const std::uint16_t counter = static_cast<std::uint16_t>(k + 1);
    // Both rules leave the output of G in w2, so the inverse can start before the rule is chosen.
    const std::uint16_t original1 = GInverse(schedule, k, w2);
    if (RuleA(k)) {
      // Under rule A w1 is g ^ w4 ^ counter and w2 is g, so this XOR leaves the old w4.
      const std::uint16_t o4 = w1 ^ w2 ^ counter;
      w2 = w3;
      w3 = w4;
      w4 = o4;
    } else {
      // Rule B stored old w1 ^ old w2 ^ counter in w3, so the recovered w1 is needed to get w2
      // back.
      const std::uint16_t o2 = w3 ^ original1 ^ counter;
      const std::uint16_t o4 = w1;
      w3 = w4;
      w2 = o2;
      w4 = o4;
    }
    // Set last, because the rule B branch still reads the old w1.
    w1 = original1;
  }
  StoreBE16(out, w1);
  StoreBE16(out + 2, w2);
  StoreBE16(out + 4, w3);
  StoreBE16(out + 6, w4);
}

}  // namespace dec_algo
