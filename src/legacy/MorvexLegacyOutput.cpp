#include "legacy/MorvexLegacyOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace {

[[noreturn]] void RaiseCannotCreate(const std::string& target, int error) {
  throw EFCreateError(
      FormatText("Cannot create file \"%s\". %s", target.c_str(), std::strerror(error)));
}

// The reasons creating Target in place would have failed for, reported up front under the
// name the caller gave.
std::string WritableTarget(const std::string& givenName) {
  const std::string target = WritableOutputTarget(givenName);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) RaiseCannotCreate(givenName, EISDIR);
    if (::access(target.c_str(), W_OK) != 0) RaiseCannotCreate(givenName, errno);
  }
  const std::string folder = ExtractFilePath(target);
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
    RaiseCannotCreate(givenName, errno);
  return target;
}

}  // namespace

TLegacyOutputFile::TLegacyOutputFile(const std::string& target, TNewOutputAccess access)
    : target_(WritableTarget(target)),
      access_(access),
      temporary_([this] { return Morvex4X_OutputTempName(target_); }) {}

void TLegacyOutputFile::Commit() { temporary_.MoveOnto(target_, access_); }
