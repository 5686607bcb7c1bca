#pragma once
// The RIPEMD classes on the MD4 family base: 128 and 160 bits, and the wide 256 and 320
// bit variants that keep both lines as chaining state.

#include <cstdint>

#include "dec/hash/algorithms/HashMD4Base.h"
#include "dec/hash/algorithms/RipeMDCompress.h"

class THash_RipeMD128 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_RipeMD128, THashBaseMD4, TDECHashClassDesc)

 protected:
  void TransformBlock(const std::uint8_t* block) override { RipeMD128Transform(FDigest, block); }
};

class THash_RipeMD160 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_RipeMD160, THashBaseMD4, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 20; }

 protected:
  void TransformBlock(const std::uint8_t* block) override { RipeMD160Transform(FDigest, block); }
};

class THash_RipeMD256 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_RipeMD256, THashBaseMD4, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }

 protected:
  // Its second line starts without the fifth word of the shared initial value.
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override { RipeMD256Transform(FDigest, block); }
};

class THash_RipeMD320 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_RipeMD320, THashBaseMD4, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 40; }

 protected:
  void TransformBlock(const std::uint8_t* block) override { RipeMD320Transform(FDigest, block); }
};
