/*
 * Finishes a Panama message so that only the digest outlives it.
 */
#include "dec/hash/algorithms/HashPanama.h"

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtil.h"

DEC_DEFINE_HASH_CLASS(THash_Panama, TDECHashExtended);

THash_Panama::~THash_Panama() { WipeObjects(FState, FDigest); }

void THash_Panama::FinishState() {
  if (FPaddingByte == 0) FPaddingByte = 0x01;
  PanamaFinish(FState, FBuffer, FBufferIndex, FPaddingByte, FDigest);
  // The digest is already in FDigest, so the state can go.
  WipeBuffer(&FState, sizeof FState);
  PanamaReset(FState);
}
