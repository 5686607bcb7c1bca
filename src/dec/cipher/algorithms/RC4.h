#pragma once
// TCipher_RC4: the RC4 key stream XORed onto the data; the state backup restores the
// initial permutation at every Done.

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/RC4Core.h"

using TRC4Primitive = TStreamPrimitiveCipher<rc4::State, rc4::SetKey, rc4::Crypt, rc4::Crypt>;

class TCipher_RC4 : public TRC4Primitive {
  DEC_CLASS_BODY(TCipher_RC4, TRC4Primitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
