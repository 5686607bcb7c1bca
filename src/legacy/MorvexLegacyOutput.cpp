/*
 * Checks an output target, opens a temporary file for the data and moves it onto the target in
 * Commit.
 */
#include "legacy/MorvexLegacyOutput.h"

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileEntries.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

[[noreturn]] void RaiseCannotCreate(const std::string& target, int error) {
  throw EFCreateError(
      FormatText("Cannot create file \"%s\". %s", target.c_str(), std::strerror(error)));
}

// The reasons creating Target in place would have failed for, reported up front under the
// name the caller gave.
std::string WritableTarget(const std::string& givenName) {
  const std::string target = ResolvedLink(givenName);
  // This test succeeds for a folder, so the reason is given as EISDIR; the tests below read errno
  // directly after failing, before another call can change it.
  if (DirectoryExists(target)) RaiseCannotCreate(givenName, EISDIR);
  if (FileExists(target) && !MayWrite(target)) RaiseCannotCreate(givenName, errno);
  if (!MayCreateIn(ExtractFilePath(target))) RaiseCannotCreate(givenName, errno);
  return target;
}

}  // namespace

// target_ is declared first and so set first: its checks run before the temporary file exists, and
// the naming function reads it.
TLegacyOutputFile::TLegacyOutputFile(const std::string& target)
    : target_(WritableTarget(target)),
      temporary_([this] { return Morvex4X_OutputTempName(target_); }) {}

void TLegacyOutputFile::Commit() {
  // Set before the move, so the file arrives under the target's name with these bits already in
  // place.
  if (const auto bits = PermissionBits(target_)) SetPermissionBits(temporary_.Path(), *bits);
  temporary_.MoveOnto(target_);
}
