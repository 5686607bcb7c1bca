/*
 * Defines the Square cipher class and its context; 288 bytes hold nine 16-byte round keys per
 * direction.
 */
#include "dec/cipher/algorithms/Square.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Square, TDECFormattedCipher);

TCipherContext TCipher_Square::Context() { return BlockCipherContext(16, 16, 288); }
