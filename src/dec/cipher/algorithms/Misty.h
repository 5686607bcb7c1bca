#pragma once
// TCipher_Misty: MISTY1 (RFC 2994); a shorter key is zero-padded to 16 bytes.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_Misty : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Misty, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
