/*
 * Connects the SHARK block functions to the library's cipher classes. DoInit of either concrete
 * class zero-pads the key and builds the schedule inside FAdditionalBuffer; the base class's
 * DoEncode and DoDecode then read it, one block per call, so initialisation must come first.
 */
#include "dec/cipher/algorithms/Shark.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/SharkCore.h"

using namespace dec_algo;

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TCipher_SharkBase, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TCipher_Shark, TCipher_SharkBase);
DEC_DEFINE_CIPHER_CLASS(TCipher_Shark_DEC52, TCipher_SharkBase);

TCipherContext TCipher_SharkBase::Context() {
  // The 112 bytes hold SharkKeySchedule: seven 64-bit round keys for each direction, 2 * 7 * 8.
  return {16, 8, 8, 112, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}
TCipherContext TCipher_Shark::Context() { return TCipher_SharkBase::Context(); }
TCipherContext TCipher_Shark_DEC52::Context() { return TCipher_SharkBase::Context(); }

void TCipher_SharkBase::MakeSchedule(const void* key, std::int32_t size, int firstKeyByte) {
  TZeroPaddedKey<16> k(key, size);
  SharkMakeSchedule(k.Bytes, firstKeyByte, ScheduleIn<SharkKeySchedule>(FAdditionalBuffer));
}

void TCipher_SharkBase::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SharkEncryptBlock(ScheduleIn<SharkKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_SharkBase::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SharkDecryptBlock(ScheduleIn<SharkKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_Shark::DoInit(const void* key, std::int32_t size) { MakeSchedule(key, size, 0); }
// Starting at byte 1 makes the first word of material bytes 1 to 8 and the second bytes 9 to 15
// followed by byte 0.
void TCipher_Shark_DEC52::DoInit(const void* key, std::int32_t size) { MakeSchedule(key, size, 1); }
