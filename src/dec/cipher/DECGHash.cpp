/*
 * Multiplies by the GHASH key along one of three paths. SetKey picks the path and fills FTables in
 * that path's own layout; Absorb then follows FPath, so path and tables must change together.
 * SetKey has to run before Absorb, since the initial tables are zero.
 */
#include "dec/cipher/DECGHash.h"

#include "dec/cipher/DECGHashClmul.h"
#include "dec/cipher/DECGHashPortable.h"
#include "dec/cipher/DECGHashWide.h"
#include "dec/core/DECUtil.h"
#include "platform/CpuFeatures.h"

static_assert(GHashClmulKeyWords <= 32 && GHashWideKeyWords <= 32 && GHashPortableKeyWords <= 32,
              "the key tables hold every path");

TGHashKey::~TGHashKey() { WipeBuffer(FTables, sizeof FTables); }

void TGHashKey::SetKey(const std::uint8_t h[16]) {
  // A path may fill fewer words than FTables holds, so words of an earlier key could otherwise
  // remain.
  WipeBuffer(FTables, sizeof FTables);
  FPath = TPath::Portable;
#if defined(__x86_64__)
  if (GHashWideAvailable()) {
    FPath = TPath::Wide;
    GHashWideSetKey(h, FTables);
    return;
  }
  if (CpuFeatures().PCLMULQDQ && CpuFeatures().SSE41) {
    FPath = TPath::Clmul;
    GHashClmulSetKey(h, FTables);
    return;
  }
#endif
  GHashPortableSetKey(h, FTables);
}

const std::uint64_t* TGHashKey::WidePowers() const {
  return FPath == TPath::Wide ? FTables : nullptr;
}

void TGHashKey::Absorb(std::uint8_t state[16], const std::uint8_t* data, std::size_t blocks) const {
#if defined(__x86_64__)
  if (FPath == TPath::Wide) {
    GHashWideAbsorb(FTables, state, data, blocks);
    return;
  }
  if (FPath == TPath::Clmul) {
    GHashClmulAbsorb(FTables, state, data, blocks);
    return;
  }
#endif
  GHashPortableAbsorb(FTables, state, data, blocks);
}
