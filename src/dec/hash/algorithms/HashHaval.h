#pragma once
// HAVAL with 3, 4 or 5 passes and 128 to 256 bits of output. The default and smallest
// pass count grows with the digest size.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/HashRounds.h"
#include "dec/hash/algorithms/HavalCompress.h"

class THashBaseHaval : public TDECHashExtended, public IDECHashRounds {
  DEC_CLASS_BODY(THashBaseHaval, TDECHashExtended, TDECHashClassDesc)
  ~THashBaseHaval() override;
  static std::uint32_t BlockSize() { return HavalBlockSize; }

  std::uint32_t Rounds() const override { return FRounds; }
  // A value outside GetMinRounds..5 selects the minimum. Also selects the compression
  // routine, so a change between Init and Done affects the following blocks.
  void SetRounds(std::uint32_t value) override;
  // 3 for digests up to 20 bytes, 4 up to 28 bytes, 5 above.
  std::uint32_t GetMinRounds() const override;
  std::uint32_t GetMaxRounds() const override { return 5; }

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t* block) override { FTransform(FDigest, block); }
  // The bytes behind the padding byte are not cleared when the trailer needs a block of
  // its own: they keep what the block buffer held. Stored digests depend on this.
  void FinishState() override;
  std::uint8_t* Digest() override { return reinterpret_cast<std::uint8_t*>(FDigest); }

 private:
  std::uint32_t FDigest[8] = {};
  std::uint32_t FRounds = 0;
  THavalTransform FTransform = nullptr;
};

class THash_Haval128 : public THashBaseHaval {
  DEC_CLASS_BODY(THash_Haval128, THashBaseHaval, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 16; }
};

class THash_Haval160 : public THashBaseHaval {
  DEC_CLASS_BODY(THash_Haval160, THashBaseHaval, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 20; }
};

class THash_Haval192 : public THashBaseHaval {
  DEC_CLASS_BODY(THash_Haval192, THashBaseHaval, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 24; }
};

class THash_Haval224 : public THashBaseHaval {
  DEC_CLASS_BODY(THash_Haval224, THashBaseHaval, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 28; }
};

class THash_Haval256 : public THashBaseHaval {
  DEC_CLASS_BODY(THash_Haval256, THashBaseHaval, TDECHashClassDesc)
  static std::uint32_t DigestSize() { return 32; }
};
