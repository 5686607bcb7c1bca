#pragma once
// SHARK with a 64-bit block: TCipher_Shark takes its key material from key byte 0, the
// library's earlier TCipher_Shark_DEC52 from key byte 1; both zero-pad the key to 16 bytes.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_SharkBase : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_SharkBase, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
  void MakeSchedule(const void* key, std::int32_t size, int firstKeyByte);
};

class TCipher_Shark : public TCipher_SharkBase {
  DEC_CLASS_BODY(TCipher_Shark, TCipher_SharkBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};

class TCipher_Shark_DEC52 : public TCipher_SharkBase {
  DEC_CLASS_BODY(TCipher_Shark_DEC52, TCipher_SharkBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
};
