#include "util/MorvexTempFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "util/MorvexSecureDelete.h"
#include "util/MorvexTempFiles.h"
#include "util/MorvexTreeWalk.h"

namespace {

constexpr int kNameAttempts = 16;

// Everything below Folder, depth first. Folders are opened to their owner on the way, as
// the unpacked ones may carry any permissions; links are removed as links.
void WipeContent(int folderFd, const std::string& path) {
  std::vector<std::string> names;
  try {
    names = FolderEntryNames(folderFd, path);
  } catch (const Exception&) {
    return;  // what cannot be listed cannot be removed either; the folder stays behind
  }
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      ::fchmodat(folderFd, name.c_str(), 0700, 0);
      const TFileDescriptor child(
          ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (child.Valid()) WipeContent(child.Get(), path + "/" + name);
      ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    } else if (S_ISREG(info.st_mode)) {
      try {
        SecureDeleteFile(path + "/" + name, {});
      } catch (...) {
        // Not wiped, but nothing may outlive the failed operation.
      }
      ::unlinkat(folderFd, name.c_str(), 0);
    } else {
      ::unlinkat(folderFd, name.c_str(), 0);
    }
  }
}

}  // namespace

TMorvexTempFolder::TMorvexTempFolder(const std::string& target) {
  const std::string base = ExcludeTrailingPathDelimiter(target);
  for (int attempt = 1;; ++attempt) {
    path_ = ExtractFilePath(base) + Morvex4X_TempMarker();
    if (::mkdir(path_.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt == kNameAttempts) {
      const int error = errno;
      path_.clear();
      throw EFCreateError(
          FormatText("Cannot create folder \"%s\". %s", target.c_str(), std::strerror(error)));
    }
  }
  fd_ = TFileDescriptor(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd_.Valid()) {
    ::rmdir(path_.c_str());
    RaiseSystemError("open", path_);
  }
}

TMorvexTempFolder::~TMorvexTempFolder() {
  if (path_.empty()) return;
  ::fchmod(fd_.Get(), 0700);
  WipeContent(fd_.Get(), path_);
  ::rmdir(path_.c_str());
}

void TMorvexTempFolder::MoveOnto(const std::string& target) {
  if (::syncfs(fd_.Get()) != 0) RaiseSystemError("write", path_);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_.Get(), 0777 & ~mask) != 0) RaiseSystemError("set the permissions of", path_);
  const std::string name = ExcludeTrailingPathDelimiter(target);
  // A new name must stay new, and an existing one may only be an empty folder: the kernel
  // refuses to rename a folder onto anything else.
  struct stat info {};
  const bool exists = ::lstat(name.c_str(), &info) == 0;
  const unsigned flags = exists ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, name.c_str(), flags) != 0)
    throw Exception::CreateFmt("Cannot rename %s to %s. %s", path_.c_str(), name.c_str(),
                               std::strerror(errno));
  path_.clear();
}
