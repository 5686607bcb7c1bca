#pragma once
// Unpacking an archive into a new folder, safely and in one step: the entries go into a
// temporary folder beside the target (see MorvexExtractedTree.h for what is refused), and
// only a completely unpacked tree is renamed onto the target. The free space of the target's
// file system bounds what is written, before each entry is begun.

#include <string>

#include "util/MorvexArchiveKind.h"
#include "util/MorvexProgress.h"

// Raises "Output folder %s already exists" unless Folder names nothing, or an empty folder
// (not through a link), which the unpacked folder then replaces.
void CheckExtractTarget(const std::string& folder);

// Raises EArchiveNotReadable when libarchive cannot read the archive; any other error is a
// refusal or a failure of the file system. Reports "Unpack folder" over the archive's bytes.
void ExtractArchive(const std::string& archiveFile, const std::string& folder, TArchiveKind kind,
                    const TMvProgressEvent& onProgress);
