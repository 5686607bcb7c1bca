/*
 * Connects RC2 to the cipher class. DoInit expands the key into 64 words in the additional buffer,
 * and DoEncode and DoDecode use them on one 8-byte block per call.
 */
#include "dec/cipher/algorithms/RC2.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/RC2Core.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_RC2, TDECFormattedCipher);

TCipherContext TCipher_RC2::Context() {
  return {128, 8, 8, 128, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_RC2::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<128> k(key, size);
  // The real key length is passed on, not the padded 128, because the expansion depends on it. It
  // must be at least 1: with 0 the expansion would read before its buffer.
  RC2MakeSchedule(k.Bytes, std::max(size, 1), EffectiveKeyBits,
                  ScheduleIn<RC2KeySchedule>(FAdditionalBuffer));
}

void TCipher_RC2::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  RC2EncryptBlock(ScheduleIn<RC2KeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_RC2::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  RC2DecryptBlock(ScheduleIn<RC2KeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}
