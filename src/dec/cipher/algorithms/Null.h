/*
 * Declares a pass-through cipher with the same interface as the real ones, so callers can switch
 * encryption off without a separate code path.
 */
#pragma once
// TCipher_Null: no encryption; accepts any key.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_Null : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Null, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
