/*
 * Loads the shared starting words, pads through the common Merkle-Damgard helper and wipes the
 * words on destruction.
 */
#include "dec/hash/algorithms/HashMD4Base.h"

#include "dec/core/DECSecretBytes.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(THashBaseMD4, TDECHashExtended);

THashBaseMD4::~THashBaseMD4() { WipeObjects(FDigest); }

// Fills all ten words whatever the algorithm; a class needing other values overwrites or replaces
// this.
void THashBaseMD4::InitState() {
  static constexpr std::uint32_t kInitial[10] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                                 0xc3d2e1f0, 0x76543210, 0xfedcba98, 0x89abcdef,
                                                 0x01234567, 0x3c2d1e0f};
  for (int i = 0; i < 10; ++i) FDigest[i] = kInitial[i];
}

void THashBaseMD4::FinishState() { PadMerkleDamgard(TLengthField::LittleEndian64); }
