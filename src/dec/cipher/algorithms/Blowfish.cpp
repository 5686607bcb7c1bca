/*
 * Defines the Blowfish class and reports its limits; 4168 is (4 * 256 + 18) * 4 schedule bytes.
 */
#include "dec/cipher/algorithms/Blowfish.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Blowfish, TDECFormattedCipher);

TCipherContext TCipher_Blowfish::Context() { return BlockCipherContext(56, 8, 4168); }
