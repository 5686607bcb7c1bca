/*
 * Offers two ways to an absolute path, and existence tests that follow links. ExpandFullPath works
 * on the text alone, asking the system only for the current folder, so the path need not exist;
 * ResolvePath asks the file system and needs an existing entry. They can differ where ".." follows
 * a symbolic link: the first drops the link's name, the second goes to the parent of its target.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kDelimiter = '/';

void CheckPathCharacters(const std::string& path) {
  if (path.find('\0') != std::string::npos) throw EInvalidPath("Invalid characters in path");
}

bool StatFollowingLinks(const std::string& path, struct stat& info) {
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string CurrentFolder() {
  std::vector<char> buffer(256);
  // ERANGE means the buffer is too small, so it doubles from 256 until the path fits; other errors
  // raise.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE)
      throw Exception::CreateFmt("Cannot determine the current folder: %s", std::strerror(errno));
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string ExpandFullPath(const std::string& path, const std::string& baseDir) {
  CheckPathCharacters(path);
  CheckPathCharacters(baseDir);
  std::string combined;
  if (!path.empty() && path.front() == kDelimiter) {
    combined = path;
  } else {
    combined = baseDir.empty() ? CurrentFolder() : baseDir;
    // A relative base is itself taken from the current folder: in "/a", base "b" and path "c" give
    // "/a/b/c".
    if (combined.front() != kDelimiter) combined = CurrentFolder() + kDelimiter + combined;
    combined += kDelimiter;
    combined += path;
  }

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= combined.size()) {
    std::size_t end = combined.find(kDelimiter, start);
    if (end == std::string::npos) end = combined.size();
    const std::string part = combined.substr(start, end - start);
    if (part == "..") {
      // At the root there is nothing to remove, so "/../x" becomes "/x".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }

  std::string full;
  for (const std::string& part : parts) full += kDelimiter + part;
  // "/a/./b/../c/" leaves the parts a and c and becomes "/a/c/". With no parts left the result is
  // a single "/".
  if (full.empty() || (!path.empty() && path.back() == kDelimiter)) full += kDelimiter;
  return full;
}

std::string ResolvePath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string result = resolved;
  std::free(resolved);
  return result;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return StatFollowingLinks(path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return StatFollowingLinks(path, info) && S_ISDIR(info.st_mode);
}
