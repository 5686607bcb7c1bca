#pragma once
// TCipher_Mars: MARS; keys of up to 56 bytes, padded with zeros to a whole number of words
// and at least 16 bytes.

#include "dec/cipher/algorithms/MarsCore.h"
#include "dec/cipher/algorithms/PrimitiveCipher.h"

using TMarsPrimitive =
    TBlockPrimitiveCipher<mars::Schedule, mars::SetKey, mars::Encrypt, mars::Decrypt>;

class TCipher_Mars : public TMarsPrimitive {
  DEC_CLASS_BODY(TCipher_Mars, TMarsPrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
