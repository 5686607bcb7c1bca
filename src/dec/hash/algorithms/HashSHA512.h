#pragma once
// SHA-384 and SHA-512 (FIPS 180-4): eight 64-bit chaining words, 128-bit length field.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"

class THash_SHA384 : public TDECHashExtended {
  DEC_CLASS_BODY(THash_SHA384, TDECHashExtended, TDECHashClassDesc)
  ~THash_SHA384() override;
  static std::uint32_t DigestSize() { return 48; }
  static std::uint32_t BlockSize() { return 128; }

 protected:
  // Also chooses the compression path for the message (vector schedule where available).
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;
  void TransformBlocks(const std::uint8_t* blocks, std::size_t count) override;
  void FinishState() override;
  std::uint8_t* Digest() override { return reinterpret_cast<std::uint8_t*>(FDigest); }

  std::uint64_t FDigest[8] = {};
  bool FUseAvx512 = false;
};

class THash_SHA512 : public THash_SHA384 {
  DEC_CLASS_BODY(THash_SHA512, THash_SHA384, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 64; }

 protected:
  void InitState() override;
};
