/*
 * Connects the Skipjack block functions to the library's cipher class. DoInit expands the padded
 * key into tables inside FAdditionalBuffer, and DoEncode and DoDecode read them for one block per
 * call, so it has to run before either.
 */
#include "dec/cipher/algorithms/Skipjack.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/SkipjackCore.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_Skipjack, TDECFormattedCipher);

TCipherContext TCipher_Skipjack::Context() {
  // The 2560 bytes are the schedule's ten tables of 256 bytes, one for each key byte.
  return {10, 8, 8, 2560, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_Skipjack::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<10> k(key, size);
  SkipjackMakeSchedule(k.Bytes, ScheduleIn<SkipjackKeySchedule>(FAdditionalBuffer));
}

void TCipher_Skipjack::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SkipjackEncryptBlock(ScheduleIn<SkipjackKeySchedule>(FAdditionalBuffer), Bytes(source),
                       Bytes(dest));
}

void TCipher_Skipjack::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SkipjackDecryptBlock(ScheduleIn<SkipjackKeySchedule>(FAdditionalBuffer), Bytes(source),
                       Bytes(dest));
}
