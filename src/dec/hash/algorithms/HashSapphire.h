#pragma once
// THash_Sapphire: the hash mode of the Sapphire II stream cipher, byte by byte, with a
// digest of 1 to 64 bytes.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"
#include "dec/hash/algorithms/SapphireCompress.h"

class THash_Sapphire : public TDECHashExtended {
  DEC_CLASS_BODY(THash_Sapphire, TDECHashExtended, TDECHashClassDesc)
  ~THash_Sapphire() override;
  static std::uint32_t DigestSize() { return SapphireMaxDigestSize; }
  static std::uint32_t BlockSize() { return 1; }

  // Feeds the bytes straight into the cipher state: no block buffer, no bit counter and no
  // check for Init.
  void Calc(const void* data, std::int32_t dataSize) override;
  // The first RequestedDigestSize bytes of the digest.
  TBytes DigestAsBytes() override;

  std::uint8_t RequestedDigestSize() const { return FDigestSize; }
  // 1..64 is stored; 0 or more than 64 stores 64.
  void SetRequestedDigestSize(std::uint32_t value);

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t*) override {}
  void FinishState() override { SapphireFinish(FState, FDigest); }
  std::uint8_t* Digest() override { return FDigest; }

 private:
  TSapphireState FState{};
  std::uint8_t FDigest[SapphireMaxDigestSize] = {};
  std::uint8_t FDigestSize = 0;
};
