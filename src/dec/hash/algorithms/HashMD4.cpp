/*
 * Holds the out-of-line class definitions of MD4 and MD5; their compression calls are inline.
 */
#include "dec/hash/algorithms/HashMD4.h"

DEC_DEFINE_HASH_CLASS(THash_MD4, THashBaseMD4);
DEC_DEFINE_HASH_CLASS(THash_MD5, THashBaseMD4);
