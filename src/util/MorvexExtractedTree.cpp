/*
 * Places archive entries below root_ with calls that work relative to an open folder, so no path
 * is resolved as a whole. Each Add method and CreateFile goes through PlaceOf, which splits the
 * name and has OpenFolder walk, and where asked create, the folders before its last part. New
 * folders get mode 0700 at first, while folders_ collects the attributes they are to have.
 * FinishFolders applies these, so it has to come after the last entry.
 */
#include "util/MorvexExtractedTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Exceptions.h"

namespace {

// UTIME_OMIT makes futimens leave a time as it is; it serves folders that were made on the way and
// have no stored time.
constexpr timespec kTimeUnchanged{0, UTIME_OMIT};

[[noreturn]] void Refuse(const char* reason, const std::string& entry) {
  throw Exception::CreateFmt("Archive entry %s refused: %s", entry.c_str(), reason);
}

// The components of a stored name (of Entry, or of the name Entry links to); "." and empty
// components are dropped.
std::vector<std::string> PartsOf(const std::string& name, const std::string& entry) {
  if (name.empty()) Refuse("it has no name", entry);
  if (name.front() == '/') Refuse("absolute paths are not unpacked", entry);
  std::vector<std::string> parts;
  // A name such as "a//./b/" gives a and b; "." gives no parts and stands for the root. A ".." is
  // refused even in "a/../b", which would stay inside.
  for (std::size_t begin = 0; begin <= name.size();) {
    std::size_t end = name.find('/', begin);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(begin, end - begin);
    if (part == "..") Refuse("it leads out of the folder", entry);
    if (!part.empty() && part != ".") parts.push_back(part);
    begin = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
  return path;
}

void RaiseOn(int result, const char* action, const std::string& entry) {
  if (result != 0) RaiseSystemError(action, entry);
}

}  // namespace

TExtractedTree::TExtractedTree(int root) : root_(root) {
  umask_ = ::umask(0);
  ::umask(umask_);
}

// With umask 022 a stored 04775 becomes 0755.
mode_t TExtractedTree::Permitted(mode_t stored) const { return stored & 0777 & ~umask_; }

int TExtractedTree::OpenFolder(const std::vector<std::string>& parts, const std::string& entry,
                               bool createFolders) {
  // Parts must not be empty, or the depth would wrap around. The descriptor returned is root_ or
  // the cached one, so the caller must not close it, and the next lookup may replace it.
  const std::size_t depth = parts.size() - 1;
  const std::string path = Joined(parts, depth);
  if (depth == 0) return root_;
  if (cachedFolder_.Valid() && path == cachedPath_) return cachedFolder_.Get();
  TFileDescriptor folder;
  int at = root_;
  for (std::size_t i = 0; i < depth; ++i) {
    const char* name = parts[i].c_str();
    int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && createFolders) {
      RaiseOn(::mkdirat(at, name, 0700), "create", entry);
      // A default until the folder's own entry comes; AddFolder then overwrites it.
      folders_.emplace(Joined(parts, i + 1), TFolderAttributes{Permitted(0777), kTimeUnchanged});
      fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      // The open can fail with the same error for a link as for a plain file, so the type is
      // looked up to name the right reason.
      struct stat info {};
      if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        Refuse("it passes through a symbolic link", entry);
      if (errno == ENOTDIR || errno == ELOOP) Refuse("it passes through a file", entry);
      RaiseSystemError("open", entry);
    }
    folder = TFileDescriptor(fd);
    at = fd;
  }
  // Set only after a complete walk, so a refused entry leaves the earlier cache usable.
  cachedPath_ = path;
  cachedFolder_ = std::move(folder);
  return cachedFolder_.Get();
}

TExtractedTree::TPlace TExtractedTree::PlaceOf(const std::string& name, const std::string& entry,
                                               bool createFolders) {
  const std::vector<std::string> parts = PartsOf(name, entry);
  if (parts.empty()) return {-1, "", ""};
  return {OpenFolder(parts, entry, createFolders), parts.back(), Joined(parts, parts.size())};
}

void TExtractedTree::AddFolder(const std::string& entry, mode_t mode, const timespec& mtime) {
  const TPlace place = PlaceOf(entry, entry, true);
  if (place.Parent < 0) return;  // the root itself
  if (::mkdirat(place.Parent, place.Name.c_str(), 0700) != 0) {
    struct stat info {};
    // A folder already there is accepted, whether made on the way to an earlier entry or listed
    // before; the newest attributes win.
    if (errno != EEXIST ||
        ::fstatat(place.Parent, place.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(info.st_mode))
      Refuse("it appears twice", entry);
  }
  folders_[place.Path] = {Permitted(mode), mtime};
}

void TExtractedTree::AddSymlink(const std::string& entry, const std::string& target,
                                const timespec& mtime) {
  const TPlace place = PlaceOf(entry, entry, true);
  if (place.Parent < 0) Refuse("a link cannot replace the folder", entry);
  if (::symlinkat(target.c_str(), place.Parent, place.Name.c_str()) != 0) {
    if (errno == EEXIST) Refuse("it appears twice", entry);
    RaiseSystemError("create", entry);
  }
  const timespec times[2] = {mtime, mtime};
  RaiseOn(::utimensat(place.Parent, place.Name.c_str(), times, AT_SYMLINK_NOFOLLOW),
          "set the time of", entry);
}

void TExtractedTree::AddHardLink(const std::string& entry, const std::string& target) {
  // The target is looked up like an entry, so it cannot lie outside the tree either; it
  // must be a file placed before.
  const TPlace from = PlaceOf(target, entry, false);
  struct stat info {};
  if (from.Parent < 0 ||
      ::fstatat(from.Parent, from.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode))
    Refuse("it links to no file unpacked before it", entry);
  // The lookup of the new name may move the cached folder, so the target's is held apart.
  const TFileDescriptor fromFolder(::dup(from.Parent));
  if (!fromFolder.Valid()) RaiseSystemError("open", entry);
  const TPlace to = PlaceOf(entry, entry, true);
  if (to.Parent < 0) Refuse("a link cannot replace the folder", entry);
  // The new name shares the target's inode, so permissions and times need no step here.
  if (::linkat(fromFolder.Get(), from.Name.c_str(), to.Parent, to.Name.c_str(), 0) != 0) {
    if (errno == EEXIST) Refuse("it appears twice", entry);
    RaiseSystemError("create", entry);
  }
}

TFileDescriptor TExtractedTree::CreateFile(const std::string& entry) {
  const TPlace place = PlaceOf(entry, entry, true);
  if (place.Parent < 0) Refuse("a file cannot replace the folder", entry);
  // O_EXCL refuses a name already taken, even by a dangling link; mode 0600 holds until
  // FinishFile.
  TFileDescriptor file(::openat(place.Parent, place.Name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.Valid()) {
    if (errno == EEXIST) Refuse("it appears twice", entry);
    RaiseSystemError("create", entry);
  }
  return file;
}

void TExtractedTree::FinishFile(int fd, const std::string& entry, mode_t mode,
                                const timespec& mtime) {
  RaiseOn(::fchmod(fd, Permitted(mode)), "set the permissions of", entry);
  // All writing must be over by now, as a later write would change the time again.
  const timespec times[2] = {mtime, mtime};
  RaiseOn(::futimens(fd, times), "set the time of", entry);
}

void TExtractedTree::FinishFolders() {
  cachedFolder_ = TFileDescriptor();
  // Below before above: a folder's own permissions must not stop the work inside it.
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
    const std::vector<std::string> parts = PartsOf(it->first, it->first);
    // Keys are normalised paths and the root is never among them, so parts has at least one
    // element.
    const int parent = OpenFolder(parts, it->first, false);
    const TFileDescriptor folder(
        ::openat(parent, parts.back().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid()) RaiseSystemError("open", it->first);
    const timespec times[2] = {it->second.Mtime, it->second.Mtime};
    RaiseOn(::futimens(folder.Get(), times), "set the time of", it->first);
    RaiseOn(::fchmod(folder.Get(), it->second.Mode), "set the permissions of", it->first);
  }
}
