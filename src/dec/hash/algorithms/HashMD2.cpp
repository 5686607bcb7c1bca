#include "dec/hash/algorithms/HashMD2.h"

#include <cstring>

DEC_DEFINE_HASH_CLASS(THash_MD2, TDECHashExtended);

void THash_MD2::InitState() { std::memset(FDigest, 0, sizeof FDigest); }
