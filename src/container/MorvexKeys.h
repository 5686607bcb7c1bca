#pragma once
// The key material of 4.x/5.x containers, shared by writer and reader: the password bytes
// of each sub-format, the key derivation chosen by the parameter block and the built-in
// key of the sub-format 3 file names.

#include <cstdint>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/core/DECTypes.h"

// Sub-formats 4 and 5: the UTF-8 bytes. Sub-formats 0 to 3: Windows-1252, the 8-bit code
// page those generations used; characters it lacks become "?".
TBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version);

// KeySize bytes by the function KDF selects, as class functions of Hash:
// KDF1/KDF2/KDF3 (Data, Seed), KDFx (Data, Seed, index 1), PBKDF2 (Data, Seed, Iterations).
// kvUnknown (or any other value) is an internal error (EAssertionFailed).
TBytes Morvex4X_DeriveKey(TKdfVersion kdf, TDECHashClass hash, TByteView data, TByteView seed,
                          std::int32_t iterations, std::int32_t keySize);

// The 8 bytes from which sub-format 3 derives the key of a file name that is not encrypted
// with the user's key. A build option can replace them (16 hexadecimal digits); containers
// stay readable only with the same value.
TBytes Morvex4X_FixedNamePassword();
