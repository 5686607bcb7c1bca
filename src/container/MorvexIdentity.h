#pragma once
// Algorithm identities inside 4.x/5.x containers: the class identity computed under the
// base value of the container's sub-format, with the name rules under which the old
// sub-formats 0 to 3 were written.

#include <array>
#include <cstdint>
#include <string>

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
