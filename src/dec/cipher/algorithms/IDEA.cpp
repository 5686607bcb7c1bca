/*
 * Defines TCipher_IDEA with 16-byte keys, 8-byte blocks and a 208-byte schedule.
 */
#include "dec/cipher/algorithms/IDEA.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_IDEA, TDECFormattedCipher);

TCipherContext TCipher_IDEA::Context() { return BlockCipherContext(16, 8, 208); }
