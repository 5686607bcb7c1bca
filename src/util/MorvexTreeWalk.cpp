/*
 * Lists each folder through its open descriptor, reports its entries to the callback and descends
 * into the folders among them, depth first. Each level keeps its descriptor open while the levels
 * below run, so a deep tree costs one descriptor per level. An entry that cannot be examined, or a
 * folder that cannot be opened, ends the whole walk with an exception.
 */
#include "util/MorvexTreeWalk.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "util/MorvexFileDescriptor.h"

std::vector<std::string> FolderEntryNames(int folderFd, const std::string& shownName) {
  // closedir also closes the descriptor it was given, so it gets a duplicate and folderFd stays
  // usable.
  const int listing = ::dup(folderFd);
  if (listing < 0) RaiseSystemError("list", shownName);
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    RaiseSystemError("list", shownName);
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void WalkFolder(int folderFd, const std::string& prefix, const std::string& shownName,
                const std::function<void(const TTreeEntry&)>& visit) {
  for (const std::string& name : FolderEntryNames(folderFd, shownName)) {
    const std::string path = prefix + name;
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      RaiseSystemError("read", path);
    // The entry refers to locals of this loop, so visit must copy what it wants to keep.
    visit({folderFd, name, path, info});
    if (!S_ISDIR(info.st_mode)) continue;
    const TFileDescriptor child(
        ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!child.Valid()) RaiseSystemError("open", path);
    WalkFolder(child.Get(), path + "/", path, visit);
  }
}

}  // namespace

void WalkTree(const std::string& folder, const std::function<void(const TTreeEntry&)>& visit) {
  const TFileDescriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.Valid()) RaiseSystemError("open", folder);
  WalkFolder(root.Get(), "", folder, visit);
}
