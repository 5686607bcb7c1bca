#pragma once
// Helpers of the container reader tests: parameter blocks by class name, test data and a
// round trip through writer and reader.

#include <optional>
#include <string>
#include <vector>

#include "container/MorvexParameters.h"
#include "dec/core/DECTypes.h"
#include "support/ContainerFiles.h"
#include "support/ProgramRunner.h"

TDECCipherClass CipherNamed(const char* name);
TDECHashClass HashNamed(const char* name);

// The defaults of Version.
TMV4Parameters Defaults(TMv4FormatVersion version = fvMv51);

// Deterministic test data: random bytes, or text that compresses well.
TBytes PlainBytes(std::size_t size, std::uint32_t seed = 1);
TBytes PlainText(std::size_t size);

// The modification time every round trip gives its plaintext file.
inline constexpr std::int64_t kPlainFileTime = 1700000000;

// Writes Plain under Name into Folder, encrypts, decrypts into a new file and returns what the
// reader said; every file it made is removed again. Adds a test failure (with Label) when a
// step fails (nothing is returned then), the decrypted bytes differ or anything else is
// left in the folder.
std::optional<TMV4FileInfo> ExpectRoundTrip(const TTempFolder& folder, const TMV4Parameters& params,
                                            TByteView plain, const std::string& label,
                                            const std::string& name = "plain.bin");
