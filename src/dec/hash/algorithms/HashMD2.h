#pragma once
// THash_MD2: MD2 (RFC 1319) including its checksum.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/MD2Compress.h"

class THash_MD2 : public TDECHashExtended {
  DEC_CLASS_BODY(THash_MD2, TDECHashExtended, TDECHashClassDesc)
  ~THash_MD2() override;
  static std::uint32_t DigestSize() { return 16; }
  static std::uint32_t BlockSize() { return MD2BlockSize; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override { MD2Transform(FDigest, block); }
  // Ignores PaddingByte and the bit count: pads with the count of missing bytes, then
  // transforms the checksum.
  void FinishState() override { MD2Finish(FDigest, FBuffer, FBufferIndex); }
  std::uint8_t* Digest() override { return FDigest; }

 private:
  std::uint8_t FDigest[MD2StateSize] = {};
};
