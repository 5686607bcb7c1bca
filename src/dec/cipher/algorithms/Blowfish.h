#pragma once
// TCipher_Blowfish: Blowfish; keys of up to 56 bytes, a shorter one cycled as the published
// schedule does.

#include "dec/cipher/algorithms/BlowfishCore.h"
#include "dec/cipher/algorithms/PrimitiveCipher.h"

using TBlowfishPrimitive = TBlockPrimitiveCipher<blowfish::Schedule, blowfish::SetKey,
                                                 blowfish::Encrypt, blowfish::Decrypt>;

class TCipher_Blowfish : public TBlowfishPrimitive {
  DEC_CLASS_BODY(TCipher_Blowfish, TBlowfishPrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
