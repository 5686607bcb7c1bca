#pragma once
// Helpers of the container reader tests: parameter blocks by class name, a round trip
// through writer and reader, and resealing a modified sub-format 4/5 container with a
// correct HMAC so the checks behind the HMAC can be reached.

#include <optional>
#include <string>
#include <vector>

#include "container/MorvexParameters.h"
#include "dec/cipher/DECTypes.h"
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

// Recomputes the HMAC at the end of a sub-format 4/5 container from Password and the
// container's own header, after a test changed bytes in front of it.
void ResealHMAC(TBytes& container, const std::string& password);

// The byte offsets of the fields of a sub-format 5 container written with the defaults
// (name hidden, 16-byte IV, 32-byte seed).
struct TMv51Offsets {
  static constexpr std::size_t Flags = 31;
  static constexpr std::size_t Archive = 32;
  static constexpr std::size_t NameLength = 48;
  static constexpr std::size_t OrigSize = 49;
  static constexpr std::size_t OrigTime = 57;
  static constexpr std::size_t CipherId = 65;
  static constexpr std::size_t Mode = 69;
  static constexpr std::size_t HashId = 70;
  static constexpr std::size_t IVLength = 74;
  static constexpr std::size_t IV = 75;
  static constexpr std::size_t Filler = 91;
  static constexpr std::size_t Padding = 92;
  static constexpr std::size_t SeedLength = 93;
  static constexpr std::size_t Seed = 94;
  static constexpr std::size_t Kdf = 126;
  static constexpr std::size_t Data = 127;  // the tag length byte in cmGCM
};
