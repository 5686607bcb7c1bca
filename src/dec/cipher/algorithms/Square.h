#pragma once
// TCipher_Square: Square; a key shorter than 16 bytes is followed by zeros.

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/SquareCore.h"

using TSquarePrimitive =
    TBlockPrimitiveCipher<square::Schedule, square::SetKey, square::Encrypt, square::Decrypt>;

class TCipher_Square : public TSquarePrimitive {
  DEC_CLASS_BODY(TCipher_Square, TSquarePrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
