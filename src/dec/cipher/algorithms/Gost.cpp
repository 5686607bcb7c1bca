/*
 * Adapts the GOST block functions to the cipher class interface. DoInit zero-pads or cuts the key
 * to 32 bytes and stores its words in the additional buffer, which DoEncode and DoDecode then
 * read, so it must run before them. TCipher_Magma inherits all of this and reuses the same
 * context.
 */
#include "dec/cipher/algorithms/Gost.h"

#include "dec/cipher/algorithms/GostCore.h"
#include "dec/cipher/algorithms/KeyMaterial.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_Gost, TDECFormattedCipher);

TCipherContext TCipher_Gost::Context() {
  return {32, 8, 8, 32, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_Gost::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<32> k(key, size);
  GostMakeSchedule(k.Bytes, ScheduleIn<GostKeySchedule>(FAdditionalBuffer));
}

void TCipher_Gost::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  GostEncryptBlock(ScheduleIn<GostKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_Gost::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  GostDecryptBlock(ScheduleIn<GostKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

DEC_DEFINE_CIPHER_CLASS(TCipher_Magma, TCipher_Gost);

TCipherContext TCipher_Magma::Context() { return TCipher_Gost::Context(); }
