#pragma once
// THash_Panama: the Panama module in hashing mode.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/PanamaCompress.h"

class THash_Panama : public TDECHashExtended {
  DEC_CLASS_BODY(THash_Panama, TDECHashExtended, TDECHashClassDesc)
  ~THash_Panama() override;
  static std::uint32_t DigestSize() { return 32; }
  static std::uint32_t BlockSize() { return PanamaBlockSize; }

 protected:
  void InitState() override { PanamaReset(FState); }
  void TransformBlock(const std::uint8_t* block) override { PanamaPush(FState, block); }
  // PaddingByte (0x01 when 0) and zeros, one push, 32 blank rounds; no length field. The
  // buffer and state are cleared afterwards.
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest; }

 private:
  TPanamaState FState{};
  std::uint8_t FDigest[32] = {};
};
