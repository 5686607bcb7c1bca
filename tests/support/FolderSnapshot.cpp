/*
 * Walks a folder tree into a map sorted by relative path, so two snapshots can be compared
 * directly.
 */
#include "support/FolderSnapshot.h"

#include <filesystem>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    // Links come first because is_directory follows them and would record a link to a folder as a
    // folder.
    if (entry.is_symlink()) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "<dir>";
    } else {
      entries[name] = ReadFileText(entry.path().string());
    }
  }
  return entries;
}
