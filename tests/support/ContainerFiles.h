#pragma once
// Files for the container tests: whole-file writes, the entries of a folder,
// containers made by the writer from given bytes, and resealing a modified sub-format 4/5
// container with a correct HMAC so the checks behind the HMAC can be reached.

#include <string>
#include <vector>

#include "container/MorvexParameters.h"
#include "dec/core/DECTypes.h"
#include "support/TestSupport.h"

void WriteFileBytes(const std::string& path, TByteView bytes);
// The names in Folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// Writes Plain to Folder/Name, encrypts it with the writer into Folder/Name + ".mvx" and
// removes the plaintext; returns the container's bytes.
TBytes MakeContainer(const std::string& folder, const std::string& name, TByteView plain,
                     const std::string& password, const TMV4Parameters& params);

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
