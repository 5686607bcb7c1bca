#pragma once
// THashBaseMD4: the abstract base of the MD4 family (MD4, MD5, RIPEMD, SHA-0/1/2-256,
// Tiger). It holds up to ten 32-bit chaining words and finishes with the 64-bit
// little-endian length; members that finish differently override FinishState.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"

class THashBaseMD4 : public TDECHashExtended {
  DEC_CLASS_BODY(THashBaseMD4, TDECHashExtended, TDECHashClassDesc)
  ~THashBaseMD4() override;
  static std::uint32_t DigestSize() { return 16; }
  static std::uint32_t BlockSize() { return 64; }

 protected:
  // The ten words shared by the family's initial values; each algorithm uses its share.
  void InitState() override;
  void FinishState() override;
  std::uint8_t* Digest() override { return reinterpret_cast<std::uint8_t*>(FDigest); }

  std::uint32_t FDigest[10] = {};
};
