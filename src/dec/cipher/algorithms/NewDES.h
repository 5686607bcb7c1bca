#pragma once
// TCipher_NewDES: NewDES (Scott, 1985); a shorter key is zero-padded to 15 bytes.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_NewDES : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_NewDES, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
