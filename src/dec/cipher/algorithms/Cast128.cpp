/*
 * Defines the CAST-128 class and reports its context values.
 */
#include "dec/cipher/algorithms/Cast128.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Cast128, TDECFormattedCipher);

TCipherContext TCipher_Cast128::Context() { return BlockCipherContext(16, 8, 128, 12, 16); }
