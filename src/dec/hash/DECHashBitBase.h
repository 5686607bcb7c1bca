#pragma once
// TDECHashBit: hashes whose message may end in a partial byte of 1..7 bits (the SHA-3
// family). The partial byte travels in PaddingByte; its bit count in FinalByteLength.

#include <cstdint>

#include "dec/hash/DECHashAuthentication.h"

class TDECHashBit : public TDECHashExtended {
  DEC_CLASS_BODY(TDECHashBit, TDECHashExtended, TDECHashClassDesc)

  std::uint8_t FinalByteLength() const { return FFinalByteLength; }
  // Accepts 0..7; otherwise raises "Final byte length too big (%0:d) must be 0..7" and
  // keeps the old value.
  void SetFinalByteLength(std::uint8_t value);
};
