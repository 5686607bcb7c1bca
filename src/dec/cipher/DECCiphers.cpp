#include "dec/cipher/DECCiphers.h"

void RegisterCipherCatalogue(TDECClassList& list) {
  RegisterClassesInOrder(
      list,
      {"TCipher_Null",   "TCipher_Blowfish", "TCipher_Twofish", "TCipher_IDEA",  "TCipher_Cast256",
       "TCipher_Mars",   "TCipher_RC4",      "TCipher_RC6",     "TCipher_AES",   "TCipher_AES128",
       "TCipher_AES192", "TCipher_AES256",   "TCipher_Square",  "TCipher_SCOP",  "TCipher_Sapphire",
       "TCipher_1DES",   "TCipher_2DES",     "TCipher_3DES",    "TCipher_2DDES", "TCipher_3DDES",
       "TCipher_3TDES",  "TCipher_3Way",     "TCipher_Cast128", "TCipher_Gost",  "TCipher_Misty",
       "TCipher_NewDES", "TCipher_Q128",     "TCipher_RC2",     "TCipher_RC5",   "TCipher_SAFER",
       "TCipher_Shark",  "TCipher_Skipjack", "TCipher_TEA",     "TCipher_XTEA",  "TCipher_TEAN"});
  // The legacy XOR-sequence ciphers follow the catalogue.
  RegisterClassesInOrder(list, {"TCipher_HlxMorvex20", "TCipher_HlxMorvex21", "TCipher_HlxMorvex22",
                                "TCipher_HlxMorvex30", "TCipher_HlxMorvex32"});
}
