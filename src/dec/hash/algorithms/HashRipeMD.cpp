/*
 * Defines the RIPEMD classes and gives the 256-bit one its own starting words.
 */
#include "dec/hash/algorithms/HashRipeMD.h"

DEC_DEFINE_HASH_CLASS(THash_RipeMD128, THashBaseMD4);
DEC_DEFINE_HASH_CLASS(THash_RipeMD160, THashBaseMD4);
DEC_DEFINE_HASH_CLASS(THash_RipeMD256, THashBaseMD4);
DEC_DEFINE_HASH_CLASS(THash_RipeMD320, THashBaseMD4);

// Does not call the base, whose table would put 0xc3d2e1f0 at index 4.
void THash_RipeMD256::InitState() {
  static constexpr std::uint32_t kInitial[8] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                                0x76543210, 0xfedcba98, 0x89abcdef, 0x01234567};
  for (int i = 0; i < 8; ++i) FDigest[i] = kInitial[i];
}
