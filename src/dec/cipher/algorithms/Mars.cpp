/*
 * Defines TCipher_Mars with 56-byte keys, 16-byte blocks and a 160-byte schedule.
 */
#include "dec/cipher/algorithms/Mars.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Mars, TDECFormattedCipher);

TCipherContext TCipher_Mars::Context() { return BlockCipherContext(56, 16, 160); }
