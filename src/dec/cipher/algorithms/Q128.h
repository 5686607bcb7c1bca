#pragma once
// TCipher_Q128: the library's Q128 block cipher; the key is zero-padded to 16 bytes.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_Q128 : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Q128, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
