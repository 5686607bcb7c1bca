#include "dec/cipher/DECGHash.h"

#include "dec/cipher/DECGHashClmul.h"
#include "dec/core/DECUtil.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"

// The portable path works on the bit-reflected element as two 64-bit words: High holds
// bytes 0..7 big-endian (x^0 in its top bit), Low bytes 8..15. Multiplying by x is then a
// right shift, and the product is formed nibble by nibble with Shoup's method from the
// table of the sixteen nibble multiples of H.

namespace {

struct TElement {
  std::uint64_t High, Low;
};

static_assert(GHashClmulKeyWords <= 32, "the key tables hold both paths");

TElement LoadElement(const std::uint8_t* p) { return {LoadBE64(p), LoadBE64(p + 8)}; }

void StoreElement(std::uint8_t* p, TElement e) {
  StoreBE64(p, e.High);
  StoreBE64(p + 8, e.Low);
}

TElement TimesX(TElement e) {
  const std::uint64_t mask = 0 - (e.Low & 1u);
  return {(e.High >> 1) ^ (mask & 0xE100000000000000ULL), (e.Low >> 1) | (e.High << 63)};
}

// Table entry n is H times the polynomial whose coefficients of x^0..x^3 are bits 3..0
// of n, so a nibble of the reflected element indexes its own multiple.
void BuildNibbleTable(const std::uint8_t h[16], std::uint64_t* table) {
  TElement entries[16] = {};
  entries[8] = LoadElement(h);
  entries[4] = TimesX(entries[8]);
  entries[2] = TimesX(entries[4]);
  entries[1] = TimesX(entries[2]);
  for (int n = 3; n < 16; ++n) {
    const int low = n & -n;  // lowest set bit
    if (n != low)
      entries[n] = {entries[low].High ^ entries[n - low].High,
                    entries[low].Low ^ entries[n - low].Low};
  }
  for (int n = 0; n < 16; ++n) {
    table[2 * n] = entries[n].High;
    table[2 * n + 1] = entries[n].Low;
  }
}

// One multiplication by H: Horner's rule over the 32 nibbles from x^124..x^127 down to
// x^0..x^3. The four bits shifted out at each step are folded back with shifts (x^128 =
// x^7 + x^2 + x + 1) rather than a remainder table, so only the nibble table is indexed.
TElement MultiplyByTable(TElement x, const std::uint64_t* table) {
  TElement z{0, 0};
  for (int k = 0; k < 32; ++k) {
    const std::uint64_t word = k < 16 ? x.Low : x.High;
    const unsigned nibble = static_cast<unsigned>(word >> (4 * (k & 15))) & 0xFu;
    const std::uint64_t carry = z.Low & 0xFu;
    const std::uint64_t fold = carry ^ (carry << 5) ^ (carry << 6) ^ (carry << 7);
    z.Low = (z.Low >> 4) | (z.High << 60);
    z.High = (z.High >> 4) ^ (fold << 53);
    z.High ^= table[2 * nibble];
    z.Low ^= table[2 * nibble + 1];
  }
  return z;
}

}  // namespace

TGHashKey::~TGHashKey() { WipeBuffer(FTables, sizeof FTables); }

void TGHashKey::SetKey(const std::uint8_t h[16]) {
  WipeBuffer(FTables, sizeof FTables);
#if defined(__x86_64__)
  FFast = CpuFeatures().PCLMULQDQ && CpuFeatures().SSE41;
  if (FFast) {
    GHashClmulSetKey(h, FTables);
    return;
  }
#endif
  BuildNibbleTable(h, FTables);
}

void TGHashKey::Absorb(std::uint8_t state[16], const std::uint8_t* data, std::size_t blocks) const {
#if defined(__x86_64__)
  if (FFast) {
    GHashClmulAbsorb(FTables, state, data, blocks);
    return;
  }
#endif
  TElement y = LoadElement(state);
  for (; blocks > 0; --blocks, data += 16) {
    const TElement block = LoadElement(data);
    y = MultiplyByTable({y.High ^ block.High, y.Low ^ block.Low}, FTables);
  }
  StoreElement(state, y);
}
