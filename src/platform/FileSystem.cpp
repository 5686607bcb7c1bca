#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

constexpr char kDelimiter = '/';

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
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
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
  if (dot == std::string::npos || dot < nameStart) return path + extension;
  return path.substr(0, dot) + extension;
}
