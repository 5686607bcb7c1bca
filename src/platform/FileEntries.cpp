/*
 * Answers questions about paths and changes entries, mostly through one system call each.
 */
#include "platform/FileEntries.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

bool EntryExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow a final link, so a dangling symbolic link counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool MayWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool MayCreateIn(const std::string& folder) {
  // Creating an entry takes write and search permission; an empty name means the current folder.
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<unsigned> PermissionBits(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<unsigned>(info.st_mode & 07777);
}

bool SetPermissionBits(const std::string& path, unsigned bits) {
  return ::chmod(path.c_str(), static_cast<mode_t>(bits)) == 0;
}

bool RenameNoReplace(const std::string& source, const std::string& target) {
  // The kernel checks and renames in one step, so a target that appears meanwhile is not
  // overwritten.
  return ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
}

bool LinkFile(const std::string& existing, const std::string& name) {
  // AT_SYMLINK_FOLLOW lets a path from OpenUnnamedFile gain a real name; otherwise the link under
  // /proc itself would be meant.
  return ::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int OpenUnnamedFile(const std::string& folder, std::string& path) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  path = "/proc/self/fd/" + std::to_string(fd);
  // The returned path works only with /proc mounted; without it the file is given up.
  if (::access(path.c_str(), F_OK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
