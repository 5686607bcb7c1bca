#pragma once
// The three Whirlpool versions; they differ only in the tables their InitState selects.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/WhirlpoolCompress.h"

class THashBaseWhirlpool : public TDECHashExtended {
  DEC_CLASS_BODY(THashBaseWhirlpool, TDECHashExtended, TDECHashClassDesc)
  ~THashBaseWhirlpool() override;
  static std::uint32_t DigestSize() { return 64; }
  static std::uint32_t BlockSize() { return WhirlpoolBlockSize; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override {
    WhirlpoolTransform(FDigest, block, *FTables);
  }
  // PaddingByte (0x80 when 0), zeros and the full 256-bit bit count big-endian.
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest; }
  virtual const TWhirlpoolTables& VersionTables() const = 0;

 private:
  std::uint8_t FDigest[64] = {};
  const TWhirlpoolTables* FTables = nullptr;
};

// The first version (2000).
class THash_Whirlpool0 : public THashBaseWhirlpool {
  DEC_CLASS_BODY(THash_Whirlpool0, THashBaseWhirlpool, TDECHashClassDesc)

 protected:
  const TWhirlpoolTables& VersionTables() const override { return Whirlpool0Tables; }
};

// The revised S-box of 2001 with the first matrix.
class THash_WhirlpoolT : public THashBaseWhirlpool {
  DEC_CLASS_BODY(THash_WhirlpoolT, THashBaseWhirlpool, TDECHashClassDesc)

 protected:
  const TWhirlpoolTables& VersionTables() const override { return WhirlpoolTTables; }
};

// The final version (ISO/IEC 10118-3); registered through THash_Whirlpool1 only.
class THash_Whirlpool1_ : public THashBaseWhirlpool {
  DEC_CLASS_BODY(THash_Whirlpool1_, THashBaseWhirlpool, TDECHashClassDesc)

 protected:
  const TWhirlpoolTables& VersionTables() const override { return Whirlpool1Tables; }
};

class THash_Whirlpool1 : public THash_Whirlpool1_ {
  DEC_CLASS_BODY(THash_Whirlpool1, THash_Whirlpool1_, TDECHashClassDesc)
};
