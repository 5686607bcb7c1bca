#pragma once
// SHA-0 (FIPS 180, 1993) and SHA-1 (FIPS 180-1). They share one compression function that
// rotates the expanded message words only for exactly THash_SHA1: any other class,
// including one derived from THash_SHA1, computes SHA-0.

#include <cstdint>

#include "dec/hash/algorithms/HashMD4Base.h"

class THash_SHA0 : public THashBaseMD4 {
  DEC_CLASS_BODY(THash_SHA0, THashBaseMD4, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 20; }

 protected:
  // Also chooses the compression path for the message (SHA-NI where the processor has it).
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;
  void TransformBlocks(const std::uint8_t* blocks, std::size_t count) override;
  // The 64-bit big-endian length, then the chaining words in big-endian digest order.
  void FinishState() override;

  bool FUseShaNi = false;
};

class THash_SHA1 : public THash_SHA0 {
  DEC_CLASS_BODY(THash_SHA1, THash_SHA0, TDECHashClassDesc)
};
