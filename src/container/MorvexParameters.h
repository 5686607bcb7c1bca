#pragma once
// The parameter block of a 4.x/5.x container: the sub-format and every algorithm choice a
// container records, the defaults of each sub-format and the rules a block must satisfy.
// The enumerations are stored in containers by their ordinals.

#include <cstdint>
#include <string>

#include "dec/cipher/DECCipherBase.h"
#include "dec/hash/DECHashBase.h"
#include "util/MorvexSevenZipUtils.h"

enum TMv4FormatVersion : std::uint8_t {
  fvOrsolanExample = 0,
  fvMv40 = 1,
  fvMv41Beta = 2,
  fvMv41FinalCancelled = 3,
  fvMv50 = 4,
  fvMv51 = 5,
};

enum class TYesNoAuto : std::uint8_t { Yes = 0, No = 1, Auto = 2 };

enum TKdfVersion : std::uint8_t {
  kvUnknown = 0,
  kvKdf1 = 1,
  kvKdf2 = 2,
  kvKdf3 = 3,
  kvKdfx = 4,
  kvPbkdf2 = 5,
};

enum TMv4FileNamePolicy : std::uint8_t {
  fpExpose = 0,              // the original name is stored readable
  fpEncryptWithUserKey = 1,  // encrypted with the key of the password (sub-format 3 only)
  fpHide = 2,                // not stored (sub-formats 4 and 5 only)
};

struct TMV4Parameters {
  TMv4FormatVersion Mv4FormatVersion = fvMv51;
  TYesNoAuto ShouldBeZLibCompressed = TYesNoAuto::Auto;
  TKdfVersion KDF = kvKdfx;
  std::int32_t PBKDF_Iterations = 0;
  std::int32_t IVSizeInBytes = 0;  // 0: no random vector, the cipher derives it from the filler
  std::uint8_t IVFillByte = 0xFF;
  std::int32_t SeedSize = 0;
  TDECHashClass HashClass = nullptr;
  TDECCipherClass CipherClass = nullptr;
  TCipherMode CipherMode = cmCTSx;
  TPaddingMode PaddingMode = pmNone;
  std::uint8_t GCMAuthTagSizeInBytes = 0;
  TGUID SevenZipAlgo{};  // archive format of a packed folder; all zero: none
  TMv4FileNamePolicy ContainFileOrigName = fpExpose;
  bool ContainFileOrigSize = false;
  bool ContainFileOrigDate = false;

  bool operator==(const TMV4Parameters&) const = default;
};

// What the reader learned about a container.
struct TMV4FileInfo {
  bool IsZLibCompressed = false;
  bool IsCompressedFolder = false;
  TMV4Parameters Parameters;
  std::string OrigFileName;
  std::int64_t OrigFileSize = -1;
  std::int64_t OrigFileDate = -1;  // seconds since 1970-01-01 00:00 UTC
};

// The archive formats the rules name.
inline constexpr TGUID NoArchiveFormat{};
TGUID ArchiveFormatZip();
TGUID ArchiveFormat7z();

// Every field filled for Version; never fails.
TMV4Parameters Morvex4X_GetDefaultParameters(TMv4FormatVersion version);

// Raises Exception with the message of the first broken rule.
void Morvex4X_ValidateParameterBlock(const TMV4Parameters& params);
