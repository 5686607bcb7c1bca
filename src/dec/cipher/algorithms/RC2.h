#pragma once
// TCipher_RC2: RC2 (RFC 2268) over the key as given (1 ... 128 bytes; an empty key counts as
// one zero byte), with the effective key length at its maximum of 1024 bits, so the key
// schedule never narrows the key.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_RC2 : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_RC2, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
  static constexpr int EffectiveKeyBits = 1024;

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
