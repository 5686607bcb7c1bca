#include "dec/cipher/DECGHash.h"

#include "dec/cipher/DECGHashClmul.h"
#include "dec/cipher/DECGHashPortable.h"
#include "dec/cipher/DECUtil.h"
#include "platform/CpuFeatures.h"

static_assert(GHashClmulKeyWords <= 32 && GHashPortableKeyWords <= 32,
              "the key tables hold both paths");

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
  GHashPortableSetKey(h, FTables);
}

void TGHashKey::Absorb(std::uint8_t state[16], const std::uint8_t* data, std::size_t blocks) const {
#if defined(__x86_64__)
  if (FFast) {
    GHashClmulAbsorb(FTables, state, data, blocks);
    return;
  }
#endif
  GHashPortableAbsorb(FTables, state, data, blocks);
}
