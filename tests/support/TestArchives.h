#pragma once
// Archives for the folder tests, written with libarchive from a list of entries exactly as
// given (no name is cleaned up), and folder containers built around an archive with the
// writer's own functions.

#include <cstdint>
#include <string>
#include <vector>

#include "util/MorvexSevenZipUtils.h"

struct TTestEntry {
  std::string Name{};
  unsigned Type = 0;             // AE_IFREG, AE_IFDIR, AE_IFLNK, AE_IFIFO, AE_IFCHR
  std::string Data{};            // the content of a file
  std::string Link{};            // the target of a symbolic link
  std::string HardLink{};        // when set, the entry is a hard link to this name
  std::int64_t StatedSize = -1;  // a size stated beyond the data (written as a sparse file)
};

enum class TTestArchiveFormat { Tar, Zip };

void WriteTestArchive(const std::string& path, TTestArchiveFormat format,
                      const std::vector<TTestEntry>& entries);

inline const TGUID kGuid7z = StringToGUID("{23170F69-40C1-278A-1000-000110070000}");
inline const TGUID kGuidZip = StringToGUID("{23170F69-40C1-278A-1000-000110010000}");
inline const TGUID kGuidTar = StringToGUID("{23170F69-40C1-278A-1000-000110EE0000}");

// Encrypts the archive file with the defaults of sub-format 5 (uncompressed), marks the
// container as a folder packed in Format and seals it again: what the writer would have made
// of a folder packed into exactly this archive.
void WriteFolderContainer(const std::string& archive, const std::string& container,
                          const TGUID& format, const std::string& password);
