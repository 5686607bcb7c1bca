/*
 * Registers two SCOP classes with equal contexts; they differ in the key set-up their base types
 * name.
 */
#include "dec/cipher/algorithms/SCOP.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_SCOP, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TCipher_SCOP_DEC52, TDECFormattedCipher);

TCipherContext TCipher_SCOP::Context() { return StreamCipherContext(48, 4, 32, 1548); }
TCipherContext TCipher_SCOP_DEC52::Context() { return StreamCipherContext(48, 4, 32, 1548); }
