#pragma once
// Reading the fields a 4.x/5.x container stores before its data: recognition of the
// sub-format, the flags, the file name and metadata, the algorithms and their parameters.
// The reader parses in two calls because it creates its output between them.

#include <cstdint>
#include <memory>
#include <string>

#include "container/MorvexParameters.h"
#include "dec/cipher/DECCipherFormats.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

struct TContainerHeader {
  TMv4FormatVersion Version = fvOrsolanExample;
  std::uint8_t Flags = 0;
  TGUID ArchiveFormat{};         // read (5), implied for a folder (1 to 4), else all zero
  std::string Name;              // UTF-8; sub-format 3 fills it only after decrypting EncryptedName
  bool NameWithUserKey = false;  // sub-format 3: the name is encrypted with the user's key
  TBytes EncryptedName;
  std::int64_t OrigSize = -1;
  std::int64_t OrigTime = -1;
  std::int64_t IdentityBase = 0;
  TDECCipherClass CipherClass = nullptr;  // after the substitutions of the old sub-formats
  TDECHashClass HashClass = nullptr;
  std::unique_ptr<TDECFormattedCipher> Cipher;  // mode and padding already set
  std::unique_ptr<TDECHashExtended> Hash;
  TBytes IV;
  std::uint8_t IVFiller = 0xFF;
  TBytes Seed;
  TKdfVersion KDF = kvKdfx;
  std::int32_t Iterations = 0;

  bool IsFolder() const { return (Flags & 1) != 0; }
  bool IsZLib() const { return (Flags & 2) != 0; }
};

// Recognises the sub-format from the start of the stream and reads the flags and the
// archive format. Raises "Unsupported file format version. Please try downloading the
// latest version of Morvex" for a stream that is none, or whose flags do not fit it.
void ReadContainerStart(TStream& in, TContainerHeader& header);

// Reads the file name, the metadata, the algorithm identities (creating the cipher and the
// hash), the IV, filler, padding, seed and key derivation, in the order of the layout,
// with a message for each value no container can hold.
void ReadContainerFields(TStream& in, TContainerHeader& header);

// The messages of the values the fields refuse.
inline constexpr const char* SUnsupportedFormat =
    "Unsupported file format version. Please try downloading the latest version of Morvex";
inline constexpr const char* SInvalidFileName = "Invalid file name";
inline constexpr const char* SInvalidCipherMode = "Invalid cipher mode";
inline constexpr const char* SInvalidPaddingMode = "Invalid padding mode";
inline constexpr const char* SInvalidKdfVersion = "Invalid KDF version";
inline constexpr const char* SInvalidIterations = "PBKDF Iterations must be >0";
