/*
 * Registers the RC4 class; its 258 bytes of state are 256 permutation bytes and two indices.
 */
#include "dec/cipher/algorithms/RC4.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_RC4, TDECFormattedCipher);

TCipherContext TCipher_RC4::Context() { return StreamCipherContext(256, 1, 16, 258); }
