/*
 * Wraps the system calls that rename, inspect and re-permission files, next to functions that only
 * cut path strings at their last slash or dot. The functions share no state, so each call asks the
 * file system afresh. Renaming and the check of an output link raise on failure, while the size,
 * time and mode functions answer with an empty optional or false. WritableOutputTarget only tests
 * whether a link may be written through and leaves following it to ResolvedLink.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

constexpr char kDelimiter = '/';

// c_str() would end at an embedded NUL and stat some other, shorter name, so such a path counts as
// unreadable.
bool Stat(const std::string& path, struct stat& info) {
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

void RenameReplacing(const std::string& source, const std::string& target) {
  if (std::rename(source.c_str(), target.c_str()) != 0)
    throw Exception::CreateFmt("Cannot rename %s to %s. %s", source.c_str(), target.c_str(),
                               std::strerror(errno));
}

std::string ResolvedLink(const std::string& path) {
  struct stat info {};
  // lstat describes the link itself; stat would follow it and S_ISLNK could never hold.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  // realpath fails for a dangling link, so the link's own path comes back.
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

std::string WritableOutputTarget(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  // O_NONBLOCK makes a link to a pipe without a reader fail at once instead of hanging, and
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return path;
    throw EFCreateError(
        FormatText("Cannot create file \"%s\". %s", path.c_str(), std::strerror(errno)));
  }
  ::close(fd);
  return ResolvedLink(path);
}

unsigned NewFilePermissions() {
  // Reading the umask through umask() would change it for a moment, under the feet of any
  // other thread creating a file.
  std::FILE* status = std::fopen("/proc/self/status", "re");
  // Stays in force when /proc cannot be read or has no Umask line, which gives 0644.
  unsigned mask = 022;
  if (status != nullptr) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
  }
  // A umask of 027 gives 0640.
  return 0666 & ~mask;
}

bool CopyOwnerAndMode(const std::string& model, const std::string& file) {
  struct stat info {};
  if (!Stat(model, info)) return false;
  // The owner first: changing it clears the set-user-ID and set-group-ID bits. Only root
  // may give a file away; anyone may give it one of his own groups.
  mode_t mode = info.st_mode & 07777;
  // When owner and group cannot both be set, the group alone is tried; an ID of -1 leaves the
  // owner as it is. If that fails too, a model of mode 0664 yields 0604.
  if (::chown(file.c_str(), info.st_uid, info.st_gid) != 0 &&
      ::chown(file.c_str(), static_cast<uid_t>(-1), info.st_gid) != 0)
    mode &= ~static_cast<mode_t>(S_IRWXG);  // those rights were the model's group's, not ours
  ::chmod(file.c_str(), mode);
  return true;
}

std::optional<std::int64_t> FileSizeOf(const std::string& path) {
  struct stat info {};
  if (!Stat(path, info)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

std::optional<std::int64_t> FileModificationTimeUtc(const std::string& path) {
  struct stat info {};
  if (!Stat(path, info)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

bool SetFileModificationTimeUtc(const std::string& path, std::int64_t seconds) {
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
  // modification time.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::string ExtractFileName(const std::string& path) {
  const std::size_t slash = path.rfind(kDelimiter);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
  const std::size_t slash = path.rfind(kDelimiter);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == kDelimiter) result.pop_back();
  return result;
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
  const std::size_t nameStart =
      path.rfind(kDelimiter) == std::string::npos ? 0 : path.rfind(kDelimiter) + 1;
  const std::size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: in "a.d/file" the dot is at 1 and the name starts
  // at 4, so the extension is appended.
  if (dot == std::string::npos || dot < nameStart) return path + extension;
  return path.substr(0, dot) + extension;
}
