#pragma once
// The archive formats a container may name for a packed folder, and the entry points that
// pack a folder into such an archive and unpack it again.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Exceptions.h"
#include "util/MorvexProgress.h"

using TGUID = std::array<std::uint8_t, 16>;  // as stored: Data1..Data3 little-endian, then Data4

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; raises EConvertError on bad text.
TGUID StringToGUID(const std::string& text);
std::string GUIDToString(const TGUID& guid);

// An archive this platform cannot unpack (a format it has no reader for, or content its
// reader does not understand); the caller may keep the archive itself instead.
class EArchiveNotReadable : public Exception {
 public:
  using Exception::Exception;
};

// Raises "Folders cannot be packed in the %s format" unless Format is one that holds a
// folder tree and can be written here (7z, ZIP, tar). Touches nothing.
void SevenZip_CheckPackable(const TGUID& format);
// Packs the tree below Folder (entries relative to it) into ArchiveFile, reporting
// "Pack folder" over the bytes of its files.
void SevenZipFolder(const std::string& folder, const std::string& archiveFile, const TGUID& format,
                    const TMvProgressEvent& onProgress);
// Unpacks ArchiveFile into the new folder Folder (see MorvexArchiveExtract.h for the rules);
// raises EArchiveNotReadable for an archive that cannot be unpacked here.
void SevenZipExtract(const std::string& archiveFile, const std::string& folder, const TGUID& format,
                     const TMvProgressEvent& onProgress);
bool SevenZip_IsKnownAlgo(const TGUID& format);
std::string SevenZip_GetExtFromAlgo(const TGUID& format, const std::string& defaultExtension);
