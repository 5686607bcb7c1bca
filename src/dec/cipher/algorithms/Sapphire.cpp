/*
 * Defines the Sapphire cipher class and its context, with the 1024-byte key limit.
 */
#include "dec/cipher/algorithms/Sapphire.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Sapphire, TDECFormattedCipher);

TCipherContext TCipher_Sapphire::Context() { return StreamCipherContext(1024, 1, 32, 1044); }
