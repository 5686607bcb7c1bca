#pragma once
// TCipher_Sapphire: the Sapphire II stream cipher; keys of up to 1024 bytes, an empty one
// giving the published default state.

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/SapphireCore.h"

using TSapphirePrimitive =
    TStreamPrimitiveCipher<sapphire::State, sapphire::SetKey, sapphire::Encrypt, sapphire::Decrypt>;

class TCipher_Sapphire : public TSapphirePrimitive {
  DEC_CLASS_BODY(TCipher_Sapphire, TSapphirePrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
