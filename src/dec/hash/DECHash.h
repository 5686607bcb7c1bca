#pragma once
// The hash catalogue: every hash class of the library and the registry that holds them in
// the catalogue's fixed order (see TDECHash::ClassList).

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/DECHashBase.h"
#include "dec/hash/DECHashBitBase.h"
#include "dec/hash/algorithms/HashMD4Base.h"
#include "dec/hash/algorithms/HashSHA1.h"
#include "dec/hash/algorithms/HashSHA256.h"
#include "dec/hash/algorithms/HashSHA3.h"
#include "dec/hash/algorithms/HashSHA512.h"
