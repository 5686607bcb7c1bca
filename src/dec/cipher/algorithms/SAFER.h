#pragma once
// TCipher_SAFER: SAFER K and SK with 40-, 64- and 128-bit keys, chosen by Version. The key
// is zero-padded to 16 bytes; the 128-bit versions use all of it, the 64-bit versions bytes
// 0-7, the 40-bit versions bytes 0-4. Rounds outside 4 ... 13 give the version's default
// (10, 6 or 5) at Init.

#include "dec/cipher/DECCipherFormats.h"

enum TSAFERVersion : std::uint8_t { svSK128, svSK64, svSK40, svK128, svK64, svK40 };

class TCipher_SAFER : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_SAFER, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

  std::int32_t Rounds() const { return FRounds; }
  void SetRounds(std::int32_t rounds);
  TSAFERVersion Version() const { return FVersion; }
  void SetVersion(TSAFERVersion version);
  bool SetRoundsProperty(std::int32_t rounds) override;
  // Accepts the ordinals of TSAFERVersion.
  bool SetVersionProperty(std::int32_t version) override;

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;

  std::int32_t FRounds = 0;
  TSAFERVersion FVersion = svSK128;

 private:
  void FinishRunningMessage();
};
