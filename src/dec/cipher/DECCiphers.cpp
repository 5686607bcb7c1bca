/*
 * Gathers the class descriptors of the library's ciphers into one registry that lists and extends
 * them. The constant catalogue seeds the list, ClassList hands it out read-only, and
 * RegisterCipherClasses appends to the same object. Positions therefore stay stable only while new
 * entries go to the end; one inserted in the middle shifts the index of those after it.
 */
#include "dec/cipher/DECCiphers.h"

#include "dec/cipher/algorithms/Blowfish.h"
#include "dec/cipher/algorithms/Cast128.h"
#include "dec/cipher/algorithms/Cast256.h"
#include "dec/cipher/algorithms/DES.h"
#include "dec/cipher/algorithms/Gost.h"
#include "dec/cipher/algorithms/IDEA.h"
#include "dec/cipher/algorithms/Mars.h"
#include "dec/cipher/algorithms/Misty.h"
#include "dec/cipher/algorithms/NewDES.h"
#include "dec/cipher/algorithms/Null.h"
#include "dec/cipher/algorithms/Q128.h"
#include "dec/cipher/algorithms/RC2.h"
#include "dec/cipher/algorithms/RC4.h"
#include "dec/cipher/algorithms/RC5.h"
#include "dec/cipher/algorithms/RC6.h"
#include "dec/cipher/algorithms/Rijndael.h"
#include "dec/cipher/algorithms/SAFER.h"
#include "dec/cipher/algorithms/SCOP.h"
#include "dec/cipher/algorithms/Sapphire.h"
#include "dec/cipher/algorithms/Shark.h"
#include "dec/cipher/algorithms/Skipjack.h"
#include "dec/cipher/algorithms/Square.h"
#include "dec/cipher/algorithms/TEA.h"
#include "dec/cipher/algorithms/ThreeWay.h"
#include "dec/cipher/algorithms/Twofish.h"

namespace {

// The registration order is part of the program's behaviour (listings, walks by index).
constexpr TDECClass kCipherCatalogue[] = {
    &TCipher_Null::ClassDesc,   &TCipher_Blowfish::ClassDesc, &TCipher_Twofish::ClassDesc,
    &TCipher_IDEA::ClassDesc,   &TCipher_Cast256::ClassDesc,  &TCipher_Mars::ClassDesc,
    &TCipher_RC4::ClassDesc,    &TCipher_RC6::ClassDesc,      &TCipher_AES::ClassDesc,
    &TCipher_AES128::ClassDesc, &TCipher_AES192::ClassDesc,   &TCipher_AES256::ClassDesc,
    &TCipher_Square::ClassDesc, &TCipher_SCOP::ClassDesc,     &TCipher_Sapphire::ClassDesc,
    &TCipher_1DES::ClassDesc,   &TCipher_2DES::ClassDesc,     &TCipher_3DES::ClassDesc,
    &TCipher_2DDES::ClassDesc,  &TCipher_3DDES::ClassDesc,    &TCipher_3TDES::ClassDesc,
    &TCipher_3Way::ClassDesc,   &TCipher_Cast128::ClassDesc,  &TCipher_Gost::ClassDesc,
    &TCipher_Misty::ClassDesc,  &TCipher_NewDES::ClassDesc,   &TCipher_Q128::ClassDesc,
    &TCipher_RC2::ClassDesc,    &TCipher_RC5::ClassDesc,      &TCipher_SAFER::ClassDesc,
    &TCipher_Shark::ClassDesc,  &TCipher_Skipjack::ClassDesc, &TCipher_TEA::ClassDesc,
    &TCipher_XTEA::ClassDesc,   &TCipher_TEAN::ClassDesc,
};

TDECClassList& CipherRegistry() {
  // Built on the first call rather than at program start, so a static initialiser in another
  // source file can register or list ciphers whatever the initialisation order. The catalogue is
  // constexpr and thus ready by then. Seeding happens here, so classes added later always follow
  // TCipher_TEAN, the last built-in entry.
  static TDECClassList list(kCipherCatalogue);
  return list;
}

}  // namespace

const TDECClassList& TDECCipher::ClassList() { return CipherRegistry(); }

// Changes the list that ClassList returns by reference, so references obtained earlier see the new
// classes too.
void RegisterCipherClasses(std::span<const TDECClass> classes) { CipherRegistry().AddAll(classes); }
