/*
 * Connects NewDES to the cipher class. DoInit fills both key orders in the additional buffer from
 * the padded 15-byte key; after that, DoEncode and DoDecode call the same block function and
 * differ only in which 60-byte array they pass.
 */
#include "dec/cipher/algorithms/NewDES.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/NewDESCore.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_NewDES, TDECFormattedCipher);

TCipherContext TCipher_NewDES::Context() {
  // The additional buffer is exactly 120 bytes, 60 for each direction, so NewDESKeySchedule cannot
  // grow without raising this number.
  return {15, 8, 8, 120, true, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_NewDES::DoInit(const void* key, std::int32_t size) {
  TZeroPaddedKey<15> k(key, size);
  NewDESMakeSchedule(k.Bytes, ScheduleIn<NewDESKeySchedule>(FAdditionalBuffer));
}

void TCipher_NewDES::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  NewDESProcessBlock(ScheduleIn<NewDESKeySchedule>(FAdditionalBuffer).Encrypt, Bytes(source),
                     Bytes(dest));
}

void TCipher_NewDES::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  NewDESProcessBlock(ScheduleIn<NewDESKeySchedule>(FAdditionalBuffer).Decrypt, Bytes(source),
                     Bytes(dest));
}
