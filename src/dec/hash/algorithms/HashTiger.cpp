/*
 * Runs Tiger on the MD4 family base, keeping its 24-byte state in the first six words of FDigest.
 */
#include "dec/hash/algorithms/HashTiger.h"

#include <algorithm>
#include <cstring>

#include "dec/hash/algorithms/TigerCompress.h"

DEC_DEFINE_HASH_CLASS(THash_Tiger, THashBaseMD4);

void THash_Tiger::SetRounds(std::uint32_t value) {
  // Clamps to the nearer limit, so the initial FRounds may be raised here.
  FRounds = std::clamp(value, GetMinRounds(), GetMaxRounds());
}

void THash_Tiger::InitState() {
  SetRounds(FRounds);
  // Set now because the inherited FinishState does the padding.
  if (FPaddingByte == 0) FPaddingByte = 0x01;
  static constexpr std::uint64_t kInitial[3] = {0x0123456789abcdefULL, 0xfedcba9876543210ULL,
                                                0xf096a5b4c3b2e187ULL};
  std::memcpy(FDigest, kInitial, sizeof kInitial);
}

void THash_Tiger::TransformBlock(const std::uint8_t* block) {
  // The three 64-bit chaining words share the family's word array, in host order.
  std::uint64_t state[3];
  // Copying avoids reading 32-bit words through a 64-bit pointer.
  std::memcpy(state, FDigest, sizeof state);
  TigerTransform(state, block, FRounds);
  std::memcpy(FDigest, state, sizeof state);
}
