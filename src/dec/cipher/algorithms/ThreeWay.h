#pragma once
// TCipher_3Way: 3-Way with words least significant byte first; a key shorter than 12 bytes
// is followed by zeros.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_3Way : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_3Way, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  // The 12-byte block puts the schedule at no particular alignment; the primitive copies
  // its words out.
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};
