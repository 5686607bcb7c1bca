#pragma once
// The secrets both directions of the 4.x/5.x container compute alike: the password bytes
// of a sub-format, the key of each key-derivation choice, the key of a sub-format 3 file
// name, and the integrity value of sub-formats 1 to 3.

#include <cstdint>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/cipher/DECTypes.h"

// The password as the key derivation receives it: UTF-8 in sub-formats 4 and 5, the 8-bit
// code page (Windows-1252) in sub-formats 0 to 3.
TBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version);

// KeySize bytes derived from Password and Seed with the function Kdf of HashClass
// (KDFx with index 1; PBKDF2 with Iterations). kvUnknown and values outside the enumeration
// are an internal error (EAssertionFailed).
TBytes Morvex4X_DeriveKey(TDECHashClass hashClass, TKdfVersion kdf, TByteView password,
                          TByteView seed, std::int32_t iterations, std::int32_t keySize);

// The 8 bytes from which sub-format 3 derives the key of a file name that is not encrypted
// with the user's key; a build may configure them (MORVEX_FIXED_NAME_PASSWORD, 16 hex digits).
TBytes Morvex4X_FixedNamePassword();

// The integrity value of sub-formats 1 to 3 from the digest of the plaintext, with H the
// digest of a byte string: D (1), H(D | Seed | P) (2), H(D | Seed | H(Seed | H(Seed | P))) (3).
TBytes Morvex4X_IntegrityValue(TMv4FormatVersion version, TDECHashClass hashClass,
                               TByteView plainDigest, TByteView seed, TByteView password);

// The bytes that close a container: sub-format 2 the Base64 text of "MVTERMINUS", sub-format 3
// the bytes 63 F3 DF 89 B7 27 20 EA, the others none.
TBytes Morvex4X_Terminus(TMv4FormatVersion version);
