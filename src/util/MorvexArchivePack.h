#pragma once
// Packing a folder tree into an archive with libarchive: regular files, folders (empty
// ones too) and symbolic links (stored as links, never followed), with their permission
// bits and modification times, names in UTF-8. 7z is compressed with LZMA2, ZIP with
// deflate, tar is left uncompressed.

#include <string>

#include "util/MorvexArchiveKind.h"
#include "util/MorvexProgress.h"

// Entries that hold no data an archive can carry (sockets, FIFOs, devices) are refused
// before the archive is begun: "Folder entry %s cannot be packed: only files, folders and
// symbolic links can".
void PackFolder(const std::string& folder, const std::string& archiveFile, TArchiveKind kind,
                const TMvProgressEvent& onProgress);
