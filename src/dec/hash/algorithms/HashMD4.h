/*
 * Both classes supply only a compression function; the base gives the starting words, padding and
 * wiping, and the 16-byte digest is the first four words of FDigest.
 */
#pragma once
// THash_MD4 (RFC 1320) and THash_MD5 (RFC 1321) on the MD4 family base.

#include "dec/hash/algorithms/HashMD4Base.h"
#include "dec/hash/algorithms/MD4Compress.h"

class THash_MD4 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_MD4, THashBaseMD4, TDECHashClassDesc)

 protected:
  void TransformBlock(const std::uint8_t* block) override { MD4Transform(FDigest, block); }
};

class THash_MD5 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_MD5, THashBaseMD4, TDECHashClassDesc)

 protected:
  void TransformBlock(const std::uint8_t* block) override { MD5Transform(FDigest, block); }
};
