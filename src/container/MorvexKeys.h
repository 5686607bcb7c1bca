#pragma once
// The key material of 4.x/5.x containers, shared by writer and reader: the password bytes
// of each sub-format, the key derivation chosen by the parameter block and the built-in
// key of the sub-format 3 file names.

#include <cstdint>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"
#include "util/MorvexProgress.h"

// Sub-formats 4 and 5: the UTF-8 bytes. Sub-formats 0 to 3: Windows-1252, the 8-bit code
// page those generations used; characters it lacks become "?".
TSecretBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version);

// KeySize bytes by the function KDF selects, as class functions of Hash:
// KDF1/KDF2/KDF3 (Data, Seed), KDFx (Data, Seed, index 1), PBKDF2 (Data, Seed, Iterations).
// kvUnknown (or any other value) is an internal error (EAssertionFailed). A PBKDF2
// derivation long enough to be noticed reports itself under "Derive key".
TSecretBytes Morvex4X_DeriveKey(TKdfVersion kdf, TDECHashClass hash, TByteView data, TByteView seed,
                                std::int32_t iterations, std::int32_t keySize,
                                const TMvProgressEvent& onProgress = {});

// The largest PBKDF2 iteration count the reader derives a key for: a damaged or hostile
// header would otherwise keep it hashing for hours before the HMAC could refuse the file.
// The environment variable MORVEX_MAX_ITERATIONS raises the limit, never lowers it.
inline constexpr std::int32_t DefaultMaxIterations = 10000000;
std::int32_t Morvex4X_MaxIterations();

// PBKDF2 as Morvex4X_DeriveKey computes it, for the whole process. Only fuzzing replaces it,
// so that counts up to the reader's limit cost no more than small ones; null restores it.
using TPbkdf2Derivation = TBytes (*)(TDECHashClass hash, TByteView data, TByteView seed,
                                     std::int32_t iterations, std::int32_t keySize);
void Morvex4X_ReplacePbkdf2(TPbkdf2Derivation derivation);

// The 8 bytes from which sub-format 3 derives the key of a file name that is not encrypted
// with the user's key. A build option can replace them (16 hexadecimal digits); containers
// stay readable only with the same value.
TSecretBytes Morvex4X_FixedNamePassword();
