#pragma once
// THash_Square: the Square block cipher in Matyas-Meyer-Oseas mode, H := E_H(M) xor M,
// over 16-byte blocks, with a 64-bit big-endian length in the last block.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"

class THash_Square : public TDECHashExtended {
  DEC_CLASS_BODY(THash_Square, TDECHashExtended, TDECHashClassDesc)
  ~THash_Square() override;
  static std::uint32_t DigestSize() { return 16; }
  static std::uint32_t BlockSize() { return 16; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;
  // PaddingByte (0x80 when 0), zeros and the bit count; no length check.
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest; }

 private:
  std::uint8_t FDigest[16] = {};
};
