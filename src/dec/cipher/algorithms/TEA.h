#pragma once
// The library's TEA family: TCipher_TEA (its TEA variant), TCipher_XTEA and its twin
// TCipher_TEAN (published XTEA), and TCipher_XTEA_DEC52 (the earlier XTEA variant). The key
// is zero-padded to 16 bytes; Rounds counts cycles (0 means 16 at Init; the setter clamps to
// 16 ... 256).

#include "dec/cipher/DECCipherFormats.h"
#include "dec/cipher/algorithms/TEACore.h"

class TCipher_TEA : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_TEA, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

  std::int32_t Rounds() const { return FRounds; }
  void SetRounds(std::int32_t rounds);
  bool SetRoundsProperty(std::int32_t rounds) override;

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
  virtual dec_algo::TEAVariant Variant() const { return dec_algo::TEAVariant::TEA; }

  std::int32_t FRounds = 0;
};

class TCipher_XTEA : public TCipher_TEA {
  DEC_CLASS_BODY(TCipher_XTEA, TCipher_TEA, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  dec_algo::TEAVariant Variant() const override { return dec_algo::TEAVariant::XTEA; }
};

class TCipher_TEAN : public TCipher_XTEA {
  DEC_CLASS_BODY(TCipher_TEAN, TCipher_XTEA, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};

class TCipher_XTEA_DEC52 : public TCipher_TEA {
  DEC_CLASS_BODY(TCipher_XTEA_DEC52, TCipher_TEA, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  dec_algo::TEAVariant Variant() const override { return dec_algo::TEAVariant::XTEA_DEC52; }
};
