#pragma once
// Files for the container tests: whole-file reads and writes, the entries of a folder, and
// containers made by the writer from given bytes.

#include <string>
#include <vector>

#include "container/MorvexParameters.h"
#include "dec/cipher/DECTypes.h"

TBytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, TByteView bytes);
// The names in Folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// Writes Plain to Folder/Name, encrypts it with the writer into Folder/Name + ".mvx" and
// removes the plaintext; returns the container's bytes.
TBytes MakeContainer(const std::string& folder, const std::string& name, TByteView plain,
                     const std::string& password, const TMV4Parameters& params);

// The text of the exception Action raises, or "" when it raises none.
template <typename F>
std::string ErrorOf(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}
