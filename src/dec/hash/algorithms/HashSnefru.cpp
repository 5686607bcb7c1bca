/*
 * Runs Snefru over FState, with the digest size fixing how many words are chained and FRounds the
 * number of passes.
 */
#include "dec/hash/algorithms/HashSnefru.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "dec/hash/algorithms/SnefruCompress.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(THashBaseSnefru, TDECHashExtended);
DEC_DEFINE_HASH_CLASS(THash_Snefru128, THashBaseSnefru);
DEC_DEFINE_HASH_CLASS(THash_Snefru256, THashBaseSnefru);

THashBaseSnefru::~THashBaseSnefru() { WipeObjects(FState, FDigest); }

void THashBaseSnefru::SetRounds(std::uint32_t value) {
  FRounds = value >= GetMinRounds() && value <= GetMaxRounds() ? value : GetMaxRounds();
}

void THashBaseSnefru::InitState() {
  // FRounds starts at 0, which this turns into 8 before any block is processed.
  SetRounds(FRounds);
  std::memset(FState, 0, sizeof FState);
  std::memset(FDigest, 0, sizeof FDigest);
}

void THashBaseSnefru::TransformBlock(const std::uint8_t* block) {
  // Four or eight chaining words leave 12 or 8 for the block, matching 48 or 32 bytes.
  SnefruTransform(FState, DigestWords(), block, FRounds);
}

void THashBaseSnefru::FinishState() {
  SnefruFinish(FState, DigestWords(), FBuffer, FBufferIndex, FCount, FRounds, FDigest);
}
