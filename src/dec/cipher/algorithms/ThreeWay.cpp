/*
 * Connects the 3-Way primitive to the cipher class framework. DoInit writes the schedule into
 * FAdditionalBuffer, and DoEncode and DoDecode read it from there, so DoInit has to run first.
 */
#include "dec/cipher/algorithms/ThreeWay.h"

#include "dec/cipher/algorithms/PrimitiveCipher.h"
#include "dec/cipher/algorithms/ThreeWayCore.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_3Way, TDECFormattedCipher);

TCipherContext TCipher_3Way::Context() { return BlockCipherContext(12, 12, 120); }

void TCipher_3Way::DoInit(const void* key, std::int32_t size) {
  // Stops the build if the schedule outgrows the 120 passed in Context.
  static_assert(threeway::kScheduleSize <= 120);
  threeway::SetKey(FAdditionalBuffer, static_cast<const std::uint8_t*>(key), ByteCount(size));
}

void TCipher_3Way::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  threeway::Encrypt(FAdditionalBuffer, source, dest);
}

void TCipher_3Way::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  threeway::Decrypt(FAdditionalBuffer, source, dest);
}
