#pragma once
// TCipher_SCOP and TCipher_SCOP_DEC52: the library's SCOP word stream cipher, and the
// variant of an earlier release that files written by it still need.

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/SCOPCore.h"

namespace scop {
inline void SetKeyCurrent(State& s, const std::uint8_t* key, std::size_t size) {
  SetKey(s, key, size, Variant::Current);
}
inline void SetKeyDEC52(State& s, const std::uint8_t* key, std::size_t size) {
  SetKey(s, key, size, Variant::DEC52);
}
}  // namespace scop

using TSCOPPrimitive =
    TStreamPrimitiveCipher<scop::State, scop::SetKeyCurrent, scop::Encrypt, scop::Decrypt>;
using TSCOPDEC52Primitive =
    TStreamPrimitiveCipher<scop::State, scop::SetKeyDEC52, scop::Encrypt, scop::Decrypt>;

class TCipher_SCOP : public TSCOPPrimitive {
  DEC_CLASS_BODY(TCipher_SCOP, TSCOPPrimitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};

class TCipher_SCOP_DEC52 : public TSCOPDEC52Primitive {
  DEC_CLASS_BODY(TCipher_SCOP_DEC52, TSCOPDEC52Primitive, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
