#pragma once
// The fields a 4.x/5.x container stores before its data, in both directions: recognition
// of the sub-format, the flags, the file name and metadata, the algorithms and their
// parameters. The reader parses in two calls because it creates its output between them;
// the writer writes them in one.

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
  TGUID ArchiveFormat{};  // read (5), implied for a folder (1 to 4), else all zero
  // UTF-8, empty when hidden. Sub-format 3 stores it as EncryptedName only: the reader fills
  // it after decrypting that.
  std::string Name;
  bool NameWithUserKey = false;  // sub-format 3: the name is encrypted with the user's key
  TBytes EncryptedName;
  std::int64_t OrigSize = -1;
  std::int64_t OrigTime = -1;
  std::int64_t IdentityBase = 0;
  // Read: after the substitutions of the old sub-formats. Written: the class the parameter
  // block names, whose identity is stored (Cipher is an instance of its substitute).
  TDECCipherClass CipherClass = nullptr;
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

// Writes the fields the two calls above read, from Header, in the order of the layout
// (sub-format 3 stores EncryptedName; Hash is not needed). The GCM tag length, which the
// reader reads with the data, is not among them.
void WriteContainerHeader(TStream& out, const TContainerHeader& header);
