#pragma once
// TCipher_Gost and TCipher_Magma: GOST 28147-89 with the library's S-boxes, words least significant
// byte first; a shorter key is zero-padded to 32 bytes. Magma is the same algorithm under its later
// name.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_Gost : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Gost, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

class TCipher_Magma : public TCipher_Gost {
  DEC_CLASS_BODY(TCipher_Magma, TCipher_Gost, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
