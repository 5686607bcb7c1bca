#pragma once
// TCipher_RC5: RC5-32 with the key zero-padded to 256 bytes and 0 ... 256 rounds (0 and
// below mean 12). The key-schedule buffer holds the 2 * 256 + 2 words that 256 rounds need,
// and the rounds the schedule was made for, so a Rounds change takes effect at the next Init.

#include "dec/cipher/DECCipherFormats.h"

class TCipher_RC5 : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_RC5, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

  std::int32_t Rounds() const { return FRounds; }
  // Negative values become 12, values above 256 become 256; a running message is finished.
  void SetRounds(std::int32_t rounds);
  bool SetRoundsProperty(std::int32_t rounds) override;

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;

  std::int32_t FRounds = 12;
};
