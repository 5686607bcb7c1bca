#pragma once
// TCipher_IDEA: IDEA; a key shorter than 16 bytes is followed by zeros.

#include "dec/cipher/algorithms/IDEACore.h"
#include "dec/cipher/algorithms/PrimitiveCipher.h"

using TIDEAPrimitive =
    TBlockPrimitiveCipher<idea::Schedule, idea::SetKey, idea::Encrypt, idea::Decrypt>;

class TCipher_IDEA : public TIDEAPrimitive {
  DEC_CLASS_BODY(TCipher_IDEA, TIDEAPrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
