/*
 * Runs the TEA family through one set of methods: the derived classes share this context, and
 * Variant() tells the block functions which cipher to apply. DoInit builds the schedule in
 * FAdditionalBuffer, which DoEncode and DoDecode read together with FRounds, so a message must be
 * decoded with the round count it was encoded with.
 */
#include "dec/cipher/algorithms/TEA.h"

#include <algorithm>

#include "dec/cipher/algorithms/KeyMaterial.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_TEA, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TCipher_XTEA, TCipher_TEA);
DEC_DEFINE_CIPHER_CLASS(TCipher_TEAN, TCipher_XTEA);
DEC_DEFINE_CIPHER_CLASS(TCipher_XTEA_DEC52, TCipher_TEA);

TCipherContext TCipher_TEA::Context() {
  return {16, 8, 8, 32, false, 16, 256, CipherTypeOf({ctBlock, ctSymmetric})};
}
TCipherContext TCipher_XTEA::Context() { return TCipher_TEA::Context(); }
TCipherContext TCipher_TEAN::Context() { return TCipher_TEA::Context(); }
TCipherContext TCipher_XTEA_DEC52::Context() { return TCipher_TEA::Context(); }

void TCipher_TEA::SetRounds(std::int32_t rounds) {
  // In any other state Done() is called first, while FRounds still holds the old count.
  if (FState != csNew && FState != csInitialized && FState != csDone) Done();
  // Out-of-range counts are moved to the nearest bound: 8 becomes 16 and 1000 becomes 256.
  FRounds = std::clamp(rounds, 16, 256);
}

bool TCipher_TEA::SetRoundsProperty(std::int32_t rounds) {
  SetRounds(rounds);
  // True is returned even when the count was clamped.
  return true;
}

void TCipher_TEA::DoInit(const void* key, std::int32_t size) {
  // Zero can only mean that no count was set, as SetRounds stores nothing below 16.
  if (FRounds == 0) FRounds = 16;
  TZeroPaddedKey<16> k(key, size);
  TEAMakeSchedule(k.Bytes, ScheduleIn<TEAKeySchedule>(FAdditionalBuffer));
}

void TCipher_TEA::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  TEAEncryptBlock(Variant(), ScheduleIn<TEAKeySchedule>(FAdditionalBuffer), FRounds, Bytes(source),
                  Bytes(dest));
}

void TCipher_TEA::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  TEADecryptBlock(Variant(), ScheduleIn<TEAKeySchedule>(FAdditionalBuffer), FRounds, Bytes(source),
                  Bytes(dest));
}
