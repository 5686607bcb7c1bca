#pragma once
// TCipher_Cast128: CAST-128 (RFC 2144); the key is padded with zeros to 16 bytes, and keys of
// up to 10 bytes run 12 rounds instead of 16.

#include "dec/cipher/algorithms/Cast128Core.h"
#include "dec/cipher/algorithms/PrimitiveCipher.h"

using TCast128Primitive =
    TBlockPrimitiveCipher<cast128::Schedule, cast128::SetKey, cast128::Encrypt, cast128::Decrypt>;

class TCipher_Cast128 : public TCast128Primitive {
  DEC_CLASS_BODY(TCipher_Cast128, TCast128Primitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
