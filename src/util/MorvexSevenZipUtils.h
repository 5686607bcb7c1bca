#pragma once
// The archive formats a container may name for a packed folder. Packing and unpacking
// folders is not available on this platform.

#include <array>
#include <cstdint>
#include <string>

#include "util/MorvexProgress.h"

using TGUID = std::array<std::uint8_t, 16>;  // as stored: Data1..Data3 little-endian, then Data4

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; raises EConvertError on bad text.
TGUID StringToGUID(const std::string& text);
std::string GUIDToString(const TGUID& guid);

void SevenZipFolder(const std::string& folder, const std::string& archiveFile, const TGUID& format,
                    const TMvProgressEvent& onProgress);
void SevenZipExtract(const std::string& archiveFile, const std::string& folder, const TGUID& format,
                     const TMvProgressEvent& onProgress);
bool SevenZip_IsKnownAlgo(const TGUID& format);
std::string SevenZip_GetExtFromAlgo(const TGUID& format, const std::string& defaultExtension);
