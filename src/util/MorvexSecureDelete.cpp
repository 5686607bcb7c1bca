#include "util/MorvexSecureDelete.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "dec/core/DECRandom.h"
#include "dec/core/DECUtil.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/FileEntries.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Stream.h"

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void Report(const TextProgressCallback& callback, const char* fmt, const std::string& path) {
  if (callback) callback(FormatText(fmt, path.c_str()));
}

// Renames Cur to Target unless an entry of that name exists; never replaces anything.
void RenameWithoutReplacing(std::string& cur, const std::string& target) {
  if (!EntryExists(target) && RenameNoReplace(cur, target)) cur = target;
}

void MoveToMeaninglessNames(std::string& cur, const std::string& dir) {
  RenameWithoutReplacing(
      cur, dir + RandomString(static_cast<std::int32_t>(ExtractFileName(cur).size())));
  RenameWithoutReplacing(cur, dir + "_");
}

// 1899-12-30 00:00:00 local time, the origin of the date-time scale.
timespec DateTimeOrigin() {
  std::tm origin{};
  origin.tm_year = -1;  // 1899
  origin.tm_mon = 11;
  origin.tm_mday = 30;
  origin.tm_isdst = -1;
  return timespec{std::mktime(&origin), 0};
}

// Creation time cannot be set on this platform; modification and access times can. The
// first failure ends the sequence: these steps only make recovery harder.
void StripTimesAndPermissions(const std::string& path, bool expectFolder) {
  const timespec origin = DateTimeOrigin();
  const timespec modified[2] = {{0, UTIME_OMIT}, origin};
  const timespec accessed[2] = {origin, {0, UTIME_OMIT}};
  const auto exists = [&] { return expectFolder ? DirectoryExists(path) : EntryExists(path); };
  if (!exists() || ::utimensat(AT_FDCWD, path.c_str(), modified, 0) != 0) return;
  if (!exists() || ::utimensat(AT_FDCWD, path.c_str(), accessed, 0) != 0) return;
  if (!exists()) return;
  SetPermissionBits(path, 0);
}

void OverwriteAndTruncate(const std::string& fileName) {
  TFileStream stream(fileName, TFileMode::fmOpenReadWrite);
  PadAndOverwrite(stream, GetClusterSize(ExtractFilePath(fileName)));
  stream.SetSize(0);
}

// Removes a symbolic link met inside a tree being wiped: the link goes, its target stays.
bool DeleteLink(const std::string& path, const TextProgressCallback& callback) {
  Report(callback, "Delete file: %s", path);
  std::string cur = path;
  MoveToMeaninglessNames(cur, ExtractFilePath(path));
  return ::unlink(cur.c_str()) == 0;
}

bool IsRootPath(const std::string& full) {
  const auto endsWith = [&](const char* tail) {
    const std::string t = tail;
    return full.size() >= t.size() && full.compare(full.size() - t.size(), t.size(), t) == 0;
  };
  if (endsWith(":\\") || endsWith(":/") || endsWith(":") || full == "/" || full == "\\")
    return true;
  if (full.rfind("\\\\", 0) == 0) {
    std::string withDelimiter = full;
    if (withDelimiter.back() != '\\' && withDelimiter.back() != '/') withDelimiter += '\\';
    std::size_t backslashes = 0;
    for (char c : withDelimiter) backslashes += c == '\\';
    return backslashes == 4 && withDelimiter.back() == '\\';
  }
  return false;
}

bool IsRefusedRootForm(const std::string& folder) {
  const std::string upper = AsciiUpperCase(folder);
  return upper == "C:\\" || upper == "C:/" || upper == "C:" || upper == "/";
}

struct Entry {
  std::string Name;
  bool IsFolder;
  bool IsLink;
};

bool ListEntries(const std::string& folder, std::vector<Entry>& entries) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    entries.push_back({name, DirectoryExists(path), IsSymbolicLink(path)});
  }
  ::closedir(dir);
  return true;
}

bool FolderIsEmpty(const std::string& folder) {
  std::vector<Entry> entries;
  return ListEntries(folder, entries) && entries.empty();
}

bool RemoveEmptyFolder(const std::string& folder, const TextProgressCallback& callback) {
  std::string cur = folder;
  while (cur.size() > 1 && cur.back() == '/') cur.pop_back();
  std::string parent = ExtractFilePath(cur);
  MoveToMeaninglessNames(cur, parent);
  StripTimesAndPermissions(cur, true);
  if (::rmdir(cur.c_str()) == 0) {
    Report(callback, "DONE Deleting folder: %s", folder);
    return true;
  }
  if (cur != folder) ::rename(cur.c_str(), folder.c_str());
  Report(callback, "ERROR Deleting empty folder: %s", folder);
  return false;
}

}  // namespace

void PadAndOverwrite(TStream& stream, std::int32_t clusterSize) {
  const std::int64_t size = stream.Size();
  if (clusterSize > 0) {
    const std::int64_t padded = (size + clusterSize - 1) / clusterSize * clusterSize;
    try {
      stream.SetSize(padded);
    } catch (const EStreamError&) {
      // A volume that cannot grow the file still gets its existing bytes overwritten.
    }
  }
  stream.SetPosition(0);
  WipeStream(stream, 0);
}

std::string RandomString(std::int32_t length) {
  std::string out;
  for (std::int32_t i = 0; i < length; ++i) out += kAlphabet[RandomLong() % 62u];
  return out;
}

std::int32_t GetClusterSize(const std::string& folder) {
  struct statvfs st {};
  if (folder.empty() || ::statvfs(folder.c_str(), &st) != 0 || st.f_frsize == 0) return 512;
  return static_cast<std::int32_t>(st.f_frsize);
}

bool SecureDeleteFile(const std::string& fileName, const TextProgressCallback& callback) {
  if (!FileExists(fileName)) return false;
  Report(callback, "Delete file: %s", fileName);
  OverwriteAndTruncate(fileName);
  std::string cur = fileName;
  MoveToMeaninglessNames(cur, ExtractFilePath(fileName));
  StripTimesAndPermissions(cur, false);
  return ::unlink(cur.c_str()) == 0;
}

bool SecureDeleteFolder(const std::string& folder, const TextProgressCallback& callback) {
  if (IsRefusedRootForm(folder))
    throw Exception("Sorry, but this program will not destroy your computer.");
  if (!DirectoryExists(folder)) return false;
  const bool isRoot = IsRootPath(ExpandFullPath(folder));
  Report(callback, "START Delete folder: %s", folder);
  std::vector<Entry> entries;
  if (!ListEntries(folder, entries)) {
    // Nothing could be wiped: never report that as success.
    Report(callback, "ERROR Deleting folder contents: %s", folder);
    return false;
  }
  bool result = true;
  for (const Entry& entry : entries) {
    if (!result) break;
    const std::string path = folder + "/" + entry.Name;
    if (entry.IsLink)
      result = DeleteLink(path, callback);
    else if (entry.IsFolder)
      result = SecureDeleteFolder(path, callback);
    else
      result = SecureDeleteFile(path, callback);
  }
  if (isRoot) return result;
  if (FolderIsEmpty(folder)) return RemoveEmptyFolder(folder, callback);
  Report(callback, "ERROR Deleting folder contents: %s", folder);
  return false;
}
