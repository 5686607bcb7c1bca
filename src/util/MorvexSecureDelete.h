#pragma once
// Secure deletion: a file is padded to whole allocation blocks, overwritten four times,
// truncated, renamed twice, stripped of its time stamps and permissions, then deleted.
// Folders are emptied depth-first and removed the same way.

#include <cstdint>
#include <functional>
#include <string>

#include "util/MorvexProgress.h"

// True when the file was finally deleted; false when it did not exist (nothing reported)
// or the final deletion failed. Opening, overwriting and truncating raise on failure.
bool SecureDeleteFile(const std::string& fileName, const TextProgressCallback& callback);
// True when the folder and everything below it were removed. Refuses the root forms with
// "Sorry, but this program will not destroy your computer." and, by where the folder
// resolves to, the root of any mounted file system. Inside the tree nothing is followed
// or crossed: symbolic links, hard-linked files, devices, pipes and sockets lose only their
// names; other file systems and entries swapped during the run are reported and left, and
// the result is false.
bool SecureDeleteFolder(const std::string& folder, const TextProgressCallback& callback);
// Called with the shown path of each entry inside a tree between its examination and its
// opening, so tests can change the tree at exactly that moment. Unset in the product.
using TEntryExaminedHook = std::function<void(const std::string& shown)>;
void SetEntryExaminedHook(TEntryExaminedHook hook);

class TStream;
// The overwrite step: extends Stream to a whole number of clusters (an error of that is
// ignored), then overwrites all of it four times, each pass forced to the device.
void PadAndOverwrite(TStream& stream, std::int32_t clusterSize);
// The file system's fundamental block size for Folder; 512 when the query fails.
std::int32_t GetClusterSize(const std::string& folder);
// N characters of [a-zA-Z0-9] drawn from the random generator.
std::string RandomString(std::int32_t length);
