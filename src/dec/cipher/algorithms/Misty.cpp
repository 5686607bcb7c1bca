/*
 * Connects the MISTY1 functions to the cipher class. DoInit expands the padded key into the
 * additional buffer, and DoEncode and DoDecode read that schedule for one 8-byte block per call,
 * so the key has to be set first.
 */
#include "dec/cipher/algorithms/Misty.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/MistyCore.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_Misty, TDECFormattedCipher);

TCipherContext TCipher_Misty::Context() {
  // The 128-byte additional buffer more than covers the 32 bytes of MistyKeySchedule.
  return {16, 8, 8, 128, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_Misty::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<16> k(key, size);
  MistyMakeSchedule(k.Bytes, ScheduleIn<MistyKeySchedule>(FAdditionalBuffer));
}

void TCipher_Misty::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  MistyEncryptBlock(ScheduleIn<MistyKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_Misty::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  MistyDecryptBlock(ScheduleIn<MistyKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}
