/*
 * Defines the Twofish class and its context; TwofishCore does the encryption.
 */
#include "dec/cipher/algorithms/Twofish.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_Twofish, TDECFormattedCipher);

// 4256 is the schedule's size: 4096 bytes of S plus 160 of K.
TCipherContext TCipher_Twofish::Context() { return BlockCipherContext(32, 16, 4256); }
