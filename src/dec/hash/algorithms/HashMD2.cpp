/*
 * Zeroes the MD2 state before each message and wipes it when the object is destroyed.
 */
#include "dec/hash/algorithms/HashMD2.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"

DEC_DEFINE_HASH_CLASS(THash_MD2, TDECHashExtended);

THash_MD2::~THash_MD2() { WipeObjects(FDigest); }

void THash_MD2::InitState() { std::memset(FDigest, 0, sizeof FDigest); }
