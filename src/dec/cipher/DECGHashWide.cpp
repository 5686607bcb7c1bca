/*
 * Absorbs whole blocks into a GHASH state in groups of up to sixteen, each reduced once, using
 * descending powers of H that must be stored first.
 */
#if defined(__x86_64__)

#include "dec/cipher/DECGHashWide.h"

#include "dec/cipher/DECGHashWideCore.h"
#include "dec/core/DECUtil.h"
#include "platform/CpuFeatures.h"

using namespace ghash_wide;

bool GHashWideAvailable() {
  const TCpuFeatures& cpu = CpuFeatures();
  return cpu.AVX512VL && cpu.AVX512BW && cpu.VPCLMULQDQ && cpu.PCLMULQDQ && cpu.SSE41;
}

MORVEX_GHASH_WIDE_TARGET void GHashWideSetKey(const std::uint8_t h[16], std::uint64_t* key) {
  __m128i ascending[GroupBlocks];
  ghash_clmul::StoreShiftedPowers(h, ascending, GroupBlocks);
  __m128i* descending = reinterpret_cast<__m128i*>(key);
  // A group of n blocks starts at entry 16 - n, so its last block meets H^1: three blocks use H^3,
  // H^2, H^1.
  for (std::size_t i = 0; i < GroupBlocks; ++i)
    _mm_storeu_si128(descending + i, ascending[GroupBlocks - 1 - i]);
  // The powers reveal H, so the stack copy is cleared.
  WipeBuffer(ascending, sizeof ascending);
}

MORVEX_GHASH_WIDE_TARGET void GHashWideAbsorb(const std::uint64_t* key, std::uint8_t state[16],
                                              const std::uint8_t* data, std::size_t blocks) {
  const auto* powers = reinterpret_cast<const std::uint8_t*>(key);
  __m128i y = ghash_clmul::LoadReflected(state);
  for (; blocks > 0;) {
    // Only the last group can be short: 35 blocks run as 16, 16 and 3.
    const std::size_t group = std::min(blocks, GroupBlocks);
    y = AbsorbGroup(powers, y, data, group);
    data += 16 * group;
    blocks -= group;
  }
  ghash_clmul::StoreReflected(state, y);
}

#endif
