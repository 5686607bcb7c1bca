/*
 * Keeps the running Whirlpool value in FDigest: start-up zeroes it, and finishing passes the same
 * array to WhirlpoolFinish, so no separate output buffer exists.
 */
#include "dec/hash/algorithms/HashWhirlpool.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(THashBaseWhirlpool, TDECHashExtended);
DEC_DEFINE_HASH_CLASS(THash_Whirlpool0, THashBaseWhirlpool);
DEC_DEFINE_HASH_CLASS(THash_WhirlpoolT, THashBaseWhirlpool);
DEC_DEFINE_HASH_CLASS(THash_Whirlpool1_, THashBaseWhirlpool);
DEC_DEFINE_HASH_CLASS(THash_Whirlpool1, THash_Whirlpool1_);

THashBaseWhirlpool::~THashBaseWhirlpool() { WipeObjects(FDigest); }

void THashBaseWhirlpool::InitState() {
  // Needed before the first block, because TransformBlock and FinishState dereference this
  // pointer.
  FTables = &VersionTables();
  std::memset(FDigest, 0, sizeof FDigest);
}

void THashBaseWhirlpool::FinishState() {
  if (FPaddingByte == 0) FPaddingByte = 0x80;
  WhirlpoolFinish(FDigest, FBuffer, FBufferIndex, FPaddingByte, FCount, *FTables);
}
