#pragma once
// TCipher_RC6: RC6 with 32-bit words. The key is taken as 256 bytes, a shorter one followed
// by zeros. Rounds is read at Init: 0 means 20, and other values are held to 16 .. 24.

#include <cstdint>
#include <new>

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/RC6Core.h"

class TCipher_RC6 : public TDECFormattedCipher {
  DEC_CLASS_BODY(TCipher_RC6, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

  // As set, until Init replaces it by the count it runs.
  std::int32_t Rounds() const { return FRounds; }
  // Finishes a running message first; the new count applies from the next Init.
  void SetRounds(std::int32_t rounds);
  bool SetRoundsProperty(std::int32_t rounds) override;

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;

  std::int32_t FRounds = 0;

 private:
  rc6::Schedule& Schedule() {
    return *std::launder(reinterpret_cast<rc6::Schedule*>(FAdditionalBuffer));
  }
};
