/*
 * Defines the CAST-256 class and reports its context values.
 */
#include "dec/cipher/algorithms/Cast256.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Cast256, TDECFormattedCipher);

TCipherContext TCipher_Cast256::Context() { return BlockCipherContext(32, 16, 384); }
