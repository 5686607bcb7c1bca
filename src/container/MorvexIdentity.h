#pragma once
// Algorithm identities inside 4.x/5.x containers: the class identity computed under the
// base value of the container's sub-format, with the name rules under which the old
// sub-formats 0 to 3 were written.

#include <array>
#include <cstdint>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/cipher/DECCipherBase.h"
#include "dec/hash/DECHashBase.h"

// The identity base of each sub-format, indexed by the sub-format number (0 to 5). Only the
// low 32 bits enter the CRC.
inline constexpr std::array<std::int64_t, 6> FormatIdentityBase = {
    0x84485225, 0x59178954, 0x84671842, 0x19387612, 0x1259D82A, 0x1259D82A};

// True when Name is one of the class names the old sub-formats knew (exact comparison).
bool MV_DEC_IsLegacyClassName(const std::string& name);

// The identity of ClassName under Base, 0 to 2^32 - 1. With Legacy the old names are used
// (TCipher_AES counts as TCipher_Rijndael, ...), and a class the old sub-formats did not
// know has no identity: -1.
std::int64_t MV_DEC_Identity(std::int64_t base, const std::string& className, bool legacy);

// The first hash class of the registry (in registration order) whose identity under Base
// is Identity. Without a match: null with NoException, else Exception
// "Hash ID 0x%.8x with base 0x%.8x not found".
TDECHashClass MV_DEC_HashById(std::int64_t base, std::int64_t identity, bool legacy,
                              bool noException);
// The same over the cipher registry, passing over the XOR-sequence ciphers of the old file
// formats: "Cipher ID 0x%.8x with base 0x%.8x not found".
TDECCipherClass MV_DEC_CipherById(std::int64_t base, std::int64_t identity, bool legacy,
                                  bool noException);

// The class that really encrypts the data of a sub-format 0 to 3 container named by Cls.
// Those sub-formats were written with the earlier forms of three algorithms, which the
// catalogue keeps as variants: TCipher_SCOP -> TCipher_SCOP_DEC52, TCipher_Shark ->
// TCipher_Shark_DEC52 and TCipher_TEAN -> TCipher_XTEA_DEC52 (exact class, not descent).
// Every other class is returned unchanged. Writer and reader both apply it.
TDECCipherClass MV_DEC_LegacyCipherVariant(TDECCipherClass cls);

// "1.3.6.1.4.1.61947.2.2.1.4." and the sub-format number.
std::string Morvex4X_Oid(TMv4FormatVersion version);
// The line that opens a sub-format 4 or 5 container: "[" + oid + "]" CR LF, 31 bytes.
std::string Morvex4X_OidLine(TMv4FormatVersion version);
