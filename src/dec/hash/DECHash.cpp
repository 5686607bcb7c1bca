/*
 * Builds the single registry of hash classes from a constant table of class descriptors. ClassList
 * passes the table to a function-local static list and returns a reference to it, so the lookups
 * by name and by identity in TDECHash work on the same object. The position in the table is the
 * position handed to the registry.
 */
#include "dec/hash/DECHash.h"

#include "dec/hash/algorithms/HashBCrypt.h"
#include "dec/hash/algorithms/HashHaval.h"
#include "dec/hash/algorithms/HashMD2.h"
#include "dec/hash/algorithms/HashMD4.h"
#include "dec/hash/algorithms/HashPanama.h"
#include "dec/hash/algorithms/HashRipeMD.h"
#include "dec/hash/algorithms/HashSHA1.h"
#include "dec/hash/algorithms/HashSHA256.h"
#include "dec/hash/algorithms/HashSHA3.h"
#include "dec/hash/algorithms/HashSHA512.h"
#include "dec/hash/algorithms/HashSapphire.h"
#include "dec/hash/algorithms/HashSnefru.h"
#include "dec/hash/algorithms/HashSquare.h"
#include "dec/hash/algorithms/HashTiger.h"
#include "dec/hash/algorithms/HashWhirlpool.h"

namespace {

// The registration order is part of the program's behaviour (listings, walks by index).
constexpr TDECClass kHashCatalogue[] = {
    &THash_MD2::ClassDesc,        &THash_MD4::ClassDesc,        &THash_MD5::ClassDesc,
    &THash_RipeMD128::ClassDesc,  &THash_RipeMD160::ClassDesc,  &THash_RipeMD256::ClassDesc,
    &THash_RipeMD320::ClassDesc,  &THash_SHA0::ClassDesc,       &THash_SHA1::ClassDesc,
    &THash_SHA224::ClassDesc,     &THash_SHA256::ClassDesc,     &THash_SHA384::ClassDesc,
    &THash_SHA512::ClassDesc,     &THash_SHA3_224::ClassDesc,   &THash_SHA3_256::ClassDesc,
    &THash_SHA3_384::ClassDesc,   &THash_SHA3_512::ClassDesc,   &THash_Keccak_224::ClassDesc,
    &THash_Keccak_256::ClassDesc, &THash_Keccak_384::ClassDesc, &THash_Keccak_512::ClassDesc,
    &THash_Shake128::ClassDesc,   &THash_Shake256::ClassDesc,   &THash_Haval128::ClassDesc,
    &THash_Haval160::ClassDesc,   &THash_Haval192::ClassDesc,   &THash_Haval224::ClassDesc,
    &THash_Haval256::ClassDesc,   &THash_Tiger::ClassDesc,      &THash_Panama::ClassDesc,
    &THash_Whirlpool1::ClassDesc, &THash_Whirlpool0::ClassDesc, &THash_WhirlpoolT::ClassDesc,
    &THash_Square::ClassDesc,     &THash_Snefru128::ClassDesc,  &THash_Snefru256::ClassDesc,
    &THash_Sapphire::ClassDesc,   &THash_BCrypt::ClassDesc,
};

}  // namespace

// Hands out a reference and not a copy, so a change made to the list through one caller is seen by
// later callers.
TDECClassList& TDECHash::ClassList() {
  // Built on the first call; C++ runs this initialisation once even when several threads arrive
  // together. The table entries are addresses of static descriptors, so they stay valid for the
  // whole run.
  static TDECClassList list(kHashCatalogue);
  return list;
}
