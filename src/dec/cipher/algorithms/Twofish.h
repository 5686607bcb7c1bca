#pragma once
// TCipher_Twofish: Twofish; keys of up to 32 bytes, a shorter one padded with zeros to the
// next of 16, 24 and 32 as the algorithm defines.

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/TwofishCore.h"

using TTwofishPrimitive =
    TBlockPrimitiveCipher<twofish::Schedule, twofish::SetKey, twofish::Encrypt, twofish::Decrypt>;

class TCipher_Twofish : public TTwofishPrimitive {
  DEC_CLASS_BODY(TCipher_Twofish, TTwofishPrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
