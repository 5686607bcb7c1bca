#pragma once
// THash_Tiger: Tiger with 3 to 32 passes and the padding byte 0x01 of Tiger as first
// published (not the 0x80 of Tiger2), on the MD4 family base.

#include <cstdint>

#include "dec/hash/algorithms/HashMD4Base.h"
#include "dec/hash/algorithms/HashRounds.h"

class THash_Tiger : public THashBaseMD4, public IDECHashRounds {
  DEC_CLASS_BODY(THash_Tiger, THashBaseMD4, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 24; }

  std::uint32_t Rounds() const override { return FRounds; }
  // Clamps into 3..32.
  void SetRounds(std::uint32_t value) override;
  std::uint32_t GetMinRounds() const override { return 3; }
  std::uint32_t GetMaxRounds() const override { return 32; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override;

 private:
  std::uint32_t FRounds = 0;
};
