#pragma once
// Snefru with 128 or 256 bits of output and 2 to 8 passes.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/HashRounds.h"

class THashBaseSnefru : public TDECHashExtended, public IDECHashRounds {
  DEC_CLASS_BODY(THashBaseSnefru, TDECHashExtended, TDECHashClassDesc)
  ~THashBaseSnefru() override;

  std::uint32_t Rounds() const override { return FRounds; }
  // A value outside 2..8 stores 8.
  void SetRounds(std::uint32_t value) override;
  std::uint32_t GetMinRounds() const override { return 2; }
  std::uint32_t GetMaxRounds() const override { return 8; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;
  // Ignores PaddingByte: zero-fills a partial block, then a block with the 64-bit bit count.
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest; }

 private:
  std::uint32_t DigestWords() const { return InstanceDigestSize() / 4; }

  std::uint32_t FState[16] = {};  // chaining value, then room for the message block
  std::uint8_t FDigest[32] = {};
  std::uint32_t FRounds = 0;
};

class THash_Snefru128 : public THashBaseSnefru {
  DEC_CLASS_BODY(THash_Snefru128, THashBaseSnefru, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 16; }
  static std::uint32_t BlockSize() { return 48; }
};

class THash_Snefru256 : public THashBaseSnefru {
  DEC_CLASS_BODY(THash_Snefru256, THashBaseSnefru, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }
  static std::uint32_t BlockSize() { return 32; }
};
