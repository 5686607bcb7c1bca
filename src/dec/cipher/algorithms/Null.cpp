/*
 * Passes data through unchanged in both directions and keeps no key state, so its additional
 * buffer is empty.
 */
#include "dec/cipher/algorithms/Null.h"

#include <cstring>

DEC_DEFINE_CIPHER_CLASS(TCipher_Null, TDECFormattedCipher);

TCipherContext TCipher_Null::Context() {
  return {0, 1, 8, 0, false, 1, 1, CipherTypeOf({ctNull, ctSymmetric})};
}

void TCipher_Null::DoInit(const void*, std::int32_t) {}

void TCipher_Null::DoEncode(const void* source, void* dest, std::int32_t size) {
  // memmove allows overlapping buffers; in-place calls and sizes of zero or less copy nothing.
  if (source != dest && size > 0) std::memmove(dest, source, static_cast<std::size_t>(size));
}

void TCipher_Null::DoDecode(const void* source, void* dest, std::int32_t size) {
  DoEncode(source, dest, size);
}
