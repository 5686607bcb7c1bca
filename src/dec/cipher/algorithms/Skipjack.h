#pragma once
// TCipher_Skipjack: Skipjack in the byte order of its publication (NIST, 1998); a shorter key is
// zero-padded to 10 bytes.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_Skipjack : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Skipjack, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
