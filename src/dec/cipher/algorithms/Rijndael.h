#pragma once
// TCipher_Rijndael and the AES classes: AES (FIPS 197) with the key zero-padded to 16, 24
// or 32 bytes by its length. TCipher_AES128/192/256 differ only in the longest key they
// accept.

#include <cstddef>
#include <cstdint>

#include "dec/cipher/DECCipherFormats.h"
#include "dec/cipher/algorithms/AES.h"

class TCipher_Rijndael : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_Rijndael, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
  // 10, 12 or 14, set by the key length at Init (0 before the first Init).
  std::int32_t Rounds() const { return FRounds; }

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
  void DoEncodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) override;
  void DoDecodeBlocks(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) override;
  // The whole blocks of the two chaining modes run in the AES engine with the feedback kept
  // in registers (decoding eight blocks wide).
  void DoEncodeChain(std::uint8_t* feedback, const std::uint8_t* source, std::uint8_t* dest,
                     std::size_t count, bool accumulate) override;
  void DoDecodeChain(std::uint8_t* feedback, const std::uint8_t* source, std::uint8_t* dest,
                     std::size_t count, bool accumulate) override;
  // VAES with GHASH interleaved, where the CPU has them.
  TGCM::TCounterHashMethod CounterHashMethod() override;

  std::int32_t FRounds = 0;

 private:
  const TAESEngine* FEngine = &AESSelectEngine();
};

class TCipher_AES : public TCipher_Rijndael {
  DEC_CLASS_BODY(TCipher_AES, TCipher_Rijndael, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};

class TCipher_AES128 : public TCipher_AES {
  DEC_CLASS_BODY(TCipher_AES128, TCipher_AES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};

class TCipher_AES192 : public TCipher_AES {
  DEC_CLASS_BODY(TCipher_AES192, TCipher_AES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};

class TCipher_AES256 : public TCipher_AES {
  DEC_CLASS_BODY(TCipher_AES256, TCipher_AES, TDECCipherClassDesc)

 public:
  static TCipherContext Context();
};
