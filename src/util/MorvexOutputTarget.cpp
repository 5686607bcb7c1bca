/*
 * Tests an output name with stat and access alone, creating nothing; errors carry the name as
 * given, even when the resolved target differs.
 */
#include "util/MorvexOutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace {

[[noreturn]] void RaiseCannotCreate(const std::string& givenName, int error) {
  throw EFCreateError(
      FormatText("Cannot create file \"%s\". %s", givenName.c_str(), std::strerror(error)));
}

// Folder is the part of a path up to its last delimiter, "" for the current folder.
void CheckFolderWritable(const std::string& folder, const std::string& givenName) {
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
    RaiseCannotCreate(givenName, errno);
}

}  // namespace

std::string WritableOutputFile(const std::string& givenName) {
  const std::string target = WritableOutputTarget(givenName);
  struct stat info {};
  // A failed stat raises nothing here: a file yet to be created leaves only its folder to check.
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) RaiseCannotCreate(givenName, EISDIR);
    if (::access(target.c_str(), W_OK) != 0) RaiseCannotCreate(givenName, errno);
  }
  CheckFolderWritable(ExtractFilePath(target), givenName);
  return target;
}

void CheckOutputFolderWritable(const std::string& givenName) {
  // Without dropping the trailing delimiter, "out/new/" would yield "out/new/" itself, which may
  // not exist yet, instead of its parent "out/".
  CheckFolderWritable(ExtractFilePath(ExcludeTrailingPathDelimiter(givenName)), givenName);
}
