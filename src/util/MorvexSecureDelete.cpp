#include "util/MorvexSecureDelete.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "dec/core/DECRandom.h"
#include "dec/core/DECUtil.h"
#include "platform/AsciiText.h"
#include "platform/DirectoryDescriptors.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/Stream.h"

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr const char* SDeleteFile_S = "Delete file: %s";
constexpr const char* SStartDeleteFolder_S = "START Delete folder: %s";
constexpr const char* SDoneDeletingFolder_S = "DONE Deleting folder: %s";
constexpr const char* SErrorDeletingEmptyFolder_S = "ERROR Deleting empty folder: %s";
constexpr const char* SErrorDeletingFolderContents_S = "ERROR Deleting folder contents: %s";
constexpr const char* SHardLinked_S = "%s has other hard links: removed, not wiped";
constexpr const char* SSpecialFile_S = "%s is a device, pipe or socket: removed, not wiped";
constexpr const char* SOtherFileSystem_S = "%s is another file system: not wiped";
constexpr const char* SChangedDuringWipe_S = "%s changed during the wipe: not wiped";
constexpr const char* SRootOfFileSystem_S = "Refusing to wipe %s: it is the root of a file system";

TEntryExaminedHook gEntryExaminedHook;

void Report(const TextProgressCallback& callback, const char* fmt, const std::string& path) {
  if (callback) callback(FormatText(fmt, PrintableName(path).c_str()));
}

std::int32_t ClusterSizeFrom(bool queried, const struct statvfs& st) {
  return queried && st.f_frsize != 0 ? static_cast<std::int32_t>(st.f_frsize) : 512;
}
std::int32_t ClusterSizeOf(int fd) {
  struct statvfs st {};
  return ClusterSizeFrom(::fstatvfs(fd, &st) == 0, st);
}

// Renames Cur (below DirFd) to Target unless an entry of that name exists; never replaces
// anything.
void RenameWithoutReplacing(int dirFd, std::string& cur, const std::string& target) {
  if (::renameat2(dirFd, cur.c_str(), dirFd, target.c_str(), RENAME_NOREPLACE) == 0) cur = target;
}

// Dir is the folder part that Cur carries: empty when Cur is a name below DirFd.
void MoveToMeaninglessNames(int dirFd, std::string& cur, const std::string& dir) {
  RenameWithoutReplacing(
      dirFd, cur, dir + RandomString(static_cast<std::int32_t>(ExtractFileName(cur).size())));
  RenameWithoutReplacing(dirFd, cur, dir + "_");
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
// first failure ends the sequence: these steps only make recovery harder. The open
// descriptor keeps them on the entry that was wiped, whatever its name is by now.
void StripTimesAndPermissions(int fd) {
  const timespec origin = DateTimeOrigin();
  const timespec modified[2] = {{0, UTIME_OMIT}, origin};
  const timespec accessed[2] = {origin, {0, UTIME_OMIT}};
  if (::futimens(fd, modified) != 0 || ::futimens(fd, accessed) != 0) return;
  ::fchmod(fd, 0);
}

void OverwriteAndTruncate(TFileStream& stream, std::int32_t clusterSize) {
  PadAndOverwrite(stream, clusterSize);
  stream.SetSize(0);
}

// The last steps for a file whose content is gone: meaningless names, no times, no
// permissions, then the name itself. Cur carries the folder part Dir, or is a name below
// DirFd when Dir is empty.
bool RenameStripAndUnlink(int dirFd, std::string cur, const std::string& dir, int fd) {
  MoveToMeaninglessNames(dirFd, cur, dir);
  StripTimesAndPermissions(fd);
  return ::unlinkat(dirFd, cur.c_str(), 0) == 0;
}

bool IsRefusedRootForm(const std::string& folder) {
  const std::string upper = AsciiUpperCase(folder);
  return upper == "C:\\" || upper == "C:/" || upper == "C:" || upper == "/";
}

// The folder part of a resolved path: "/" for an entry directly below the root.
std::string ResolvedParent(const std::string& resolved) {
  const auto slash = resolved.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : resolved.substr(0, slash);
}

// Wiping the root of a mounted file system would wipe the whole volume, however the path
// was spelt.
bool IsRootOfFileSystem(const std::string& resolved, const TEntryStat& self) {
  TEntryStat parent;
  return resolved == "/" || !StatEntry(AT_FDCWD, ResolvedParent(resolved), parent) ||
         !SameMount(self, parent);
}

// One run over a tree. Every entry is reached through its parent's descriptor and checked
// against what was seen when it was examined, so no swap of an entry for a link, another
// file or a mount can lead the wipe outside the tree.
class TTreeWipe {
 public:
  explicit TTreeWipe(const TextProgressCallback& callback) : callback_(callback) {}

  // Wipes the folder Name below ParentFd, seen as Listed, and everything below it. False
  // when it was not removed.
  bool WipeFolder(int parentFd, const std::string& name, const TEntryStat& listed,
                  const std::string& shown) {
    TDescriptor dir = OpenEntry(parentFd, name, O_RDONLY | O_DIRECTORY);
    TEntryStat opened;
    if (dir.IsOpen() ? !StatDescriptor(dir.Get(), opened) || !SameEntry(opened, listed)
                     : errno == ELOOP || errno == ENOTDIR)
      return Skip(SChangedDuringWipe_S, shown);
    Report(callback_, SStartDeleteFolder_S, shown);
    std::vector<std::string> names;
    // A folder that cannot be read had nothing wiped: never report that as success.
    if (!dir.IsOpen() || !ListNames(dir.Get(), names)) return Fail(shown);
    bool result = true;
    for (const std::string& entry : names) {
      if (!result) break;
      result = WipeEntry(dir.Get(), opened, entry, shown + "/" + entry);
    }
    if (ListNames(dir.Get(), names) && names.empty())
      return RemoveEmptyFolder(parentFd, name, dir.Get(), shown);
    return Fail(shown);
  }

  // False when an entry was left behind on purpose, even if its folder went later.
  bool Complete() const { return complete_; }

 private:
  // False stops the work on the folder's remaining entries.
  bool WipeEntry(int dirFd, const TEntryStat& folder, const std::string& name,
                 const std::string& shown) {
    TEntryStat st;
    if (!StatEntry(dirFd, name, st)) return false;  // gone since the listing
    if (!SameMount(st, folder)) return Skip(SOtherFileSystem_S, shown);
    if (gEntryExaminedHook) gEntryExaminedHook(shown);
    // A link inside the tree goes as a link: its target may lie anywhere.
    if (S_ISLNK(st.Mode)) return RemoveUnwiped(dirFd, name, SDeleteFile_S, shown);
    if (S_ISDIR(st.Mode)) return WipeFolder(dirFd, name, st, shown);
    // Opening a device, pipe or socket would block, fail or reach hardware.
    if (!S_ISREG(st.Mode)) return RemoveUnwiped(dirFd, name, SSpecialFile_S, shown);
    if (st.Links > 1) return RemoveUnwiped(dirFd, name, SHardLinked_S, shown);
    return WipeFile(dirFd, name, st, shown);
  }

  bool WipeFile(int dirFd, const std::string& name, const TEntryStat& listed,
                const std::string& shown) {
    // Opening without blocking: an entry swapped for a pipe must not stall the wipe.
    TDescriptor fd = OpenEntry(dirFd, name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (!fd.IsOpen()) {
      if (errno == ELOOP) return Skip(SChangedDuringWipe_S, shown);
      if (errno == ENOENT) return false;
      const std::string reason = std::strerror(errno);
      Report(callback_, SDeleteFile_S, shown);
      throw EFOpenError(
          FormatText("Cannot open file \"%s\". %s", PrintableName(shown).c_str(), reason.c_str()));
    }
    TEntryStat opened;
    if (!StatDescriptor(fd.Get(), opened) || !SameEntry(opened, listed) || !S_ISREG(opened.Mode))
      return Skip(SChangedDuringWipe_S, shown);
    // A link made since the examination is another name of data that lives on.
    if (opened.Links > 1) return RemoveUnwiped(dirFd, name, SHardLinked_S, shown);
    Report(callback_, SDeleteFile_S, shown);
    TFileStream stream(fd.Release(), shown);
    OverwriteAndTruncate(stream, ClusterSizeOf(dirFd));
    return RenameStripAndUnlink(dirFd, name, "", stream.Handle());
  }

  // Removes the name only: what it leads to is not this tree's to destroy, or cannot be
  // overwritten.
  bool RemoveUnwiped(int dirFd, std::string cur, const char* report, const std::string& shown) {
    Report(callback_, report, shown);
    MoveToMeaninglessNames(dirFd, cur, "");
    return ::unlinkat(dirFd, cur.c_str(), 0) == 0;
  }

  bool RemoveEmptyFolder(int parentFd, const std::string& name, int dirFd,
                         const std::string& shown) {
    std::string cur = name;
    MoveToMeaninglessNames(parentFd, cur, "");
    StripTimesAndPermissions(dirFd);
    if (::unlinkat(parentFd, cur.c_str(), AT_REMOVEDIR) == 0) {
      Report(callback_, SDoneDeletingFolder_S, shown);
      return true;
    }
    if (cur != name) ::renameat2(parentFd, cur.c_str(), parentFd, name.c_str(), RENAME_NOREPLACE);
    Report(callback_, SErrorDeletingEmptyFolder_S, shown);
    return false;
  }

  // The entry stays as it is and the wipe is incomplete, but its neighbours still go.
  bool Skip(const char* report, const std::string& shown) {
    Report(callback_, report, shown);
    complete_ = false;
    return true;
  }

  bool Fail(const std::string& shown) {
    Report(callback_, SErrorDeletingFolderContents_S, shown);
    return false;
  }

  const TextProgressCallback& callback_;
  bool complete_ = true;
};

}  // namespace

void SetEntryExaminedHook(TEntryExaminedHook hook) { gEntryExaminedHook = std::move(hook); }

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
  if (stream.Size() != size) stream.Flush();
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
  return ClusterSizeFrom(!folder.empty() && ::statvfs(folder.c_str(), &st) == 0, st);
}

bool SecureDeleteFile(const std::string& fileName, const TextProgressCallback& callback) {
  if (!FileExists(fileName)) return false;
  Report(callback, SDeleteFile_S, fileName);
  TFileStream stream(fileName, TFileMode::fmOpenReadWrite);
  OverwriteAndTruncate(stream, GetClusterSize(ExtractFilePath(fileName)));
  return RenameStripAndUnlink(AT_FDCWD, fileName, ExtractFilePath(fileName), stream.Handle());
}

bool SecureDeleteFolder(const std::string& folder, const TextProgressCallback& callback) {
  if (IsRefusedRootForm(folder))
    throw Exception("Sorry, but this program will not destroy your computer.");
  if (!DirectoryExists(folder)) return false;
  const std::string resolved = ResolvePath(folder);
  TEntryStat self;
  const bool located = !resolved.empty() && StatEntry(AT_FDCWD, resolved, self);
  if (located && IsRootOfFileSystem(resolved, self))
    throw Exception(FormatText(SRootOfFileSystem_S, PrintableName(resolved).c_str()));
  // A folder that cannot be located is reported as not wiped, through a parent that
  // cannot be opened.
  const TDescriptor parent(
      located ? ::open(ResolvedParent(resolved).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
  TTreeWipe wipe(callback);
  const bool removed = wipe.WipeFolder(parent.Get(), ExtractFileName(resolved), self, folder);
  return removed && wipe.Complete();
}
