#pragma once
// TCipher_Cast256: CAST-256 (RFC 2612); keys of up to 32 bytes, padded with zeros.

#include "dec/cipher/algorithms/Cast256Core.h"
#include "dec/cipher/algorithms/PrimitiveCipher.h"

using TCast256Primitive =
    TBlockPrimitiveCipher<cast256::Schedule, cast256::SetKey, cast256::Encrypt, cast256::Decrypt>;

class TCipher_Cast256 : public TCast256Primitive {
  DEC_CLASS_BODY(TCipher_Cast256, TCast256Primitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
