/*
 * Connects the Q128 functions to the cipher class. DoInit builds the round keys in the additional
 * buffer from the padded key, and DoEncode and DoDecode then each process one 16-byte block with
 * them.
 */
#include "dec/cipher/algorithms/Q128.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/Q128Core.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_Q128, TDECFormattedCipher);

TCipherContext TCipher_Q128::Context() {
  // The 256 bytes of additional buffer hold exactly 16 rounds of four 32-bit keys.
  return {16, 16, 16, 256, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_Q128::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<16> k(key, size);
  Q128MakeSchedule(k.Bytes, ScheduleIn<Q128KeySchedule>(FAdditionalBuffer));
}

void TCipher_Q128::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  Q128EncryptBlock(ScheduleIn<Q128KeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_Q128::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  Q128DecryptBlock(ScheduleIn<Q128KeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}
