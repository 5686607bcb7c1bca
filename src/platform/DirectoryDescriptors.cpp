/*
 * Examines, opens and lists entries relative to an open folder. Identity comes from statx, which
 * delivers device, inode and mount in one call, and TDescriptor owns what openat returns. Failures
 * come back as false or as a descriptor that is not open, with the cause in errno, so ListNames
 * saves errno across its cleanup.
 */
#include "platform/DirectoryDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

TDescriptor::~TDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

TDescriptor& TDescriptor::operator=(TDescriptor&& other) noexcept {
  // Without this test, moving an object onto itself would close the descriptor it keeps.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

int TDescriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {

bool Statx(int dirFd, const char* name, int flags, TEntryStat& out) {
  struct statx st {};
  if (::statx(dirFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_BASIC_STATS | STATX_MNT_ID, &st) != 0)
    return false;
  out.Mode = st.stx_mode;
  out.Device = makedev(st.stx_dev_major, st.stx_dev_minor);
  out.Inode = st.stx_ino;
  out.Links = st.stx_nlink;
  // statx can succeed without filling in the mount ID; stx_mask tells a missing one from a real
  // value.
  out.HasMountId = (st.stx_mask & STATX_MNT_ID) != 0;
  out.MountId = out.HasMountId ? st.stx_mnt_id : 0;
  return true;
}

}  // namespace

bool StatEntry(int dirFd, const std::string& name, TEntryStat& out) {
  return Statx(dirFd, name.c_str(), 0, out);
}

// AT_EMPTY_PATH with an empty name makes statx examine the descriptor itself.
bool StatDescriptor(int fd, TEntryStat& out) { return Statx(fd, "", AT_EMPTY_PATH, out); }

bool SameEntry(const TEntryStat& a, const TEntryStat& b) {
  return a.Device == b.Device && a.Inode == b.Inode;
}

bool SameMount(const TEntryStat& a, const TEntryStat& b) {
  if (a.Device != b.Device) return false;
  // When either mount ID is missing, the equal device alone decides.
  return !(a.HasMountId && b.HasMountId) || a.MountId == b.MountId;
}

TDescriptor OpenEntry(int dirFd, const std::string& name, int flags) {
  return TDescriptor(::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
}

bool ListNames(int dirFd, std::vector<std::string>& names) {
  // The stream gets a descriptor of its own; a duplicate shares the read position, so the
  // listing starts over from the first entry each time.
  const int own = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  DIR* dir = ::fdopendir(own);
  if (dir == nullptr) {
    // fdopendir takes over the descriptor only on success, so it is closed here.
    const int error = errno;
    ::close(own);
    errno = error;
    return false;
  }
  ::rewinddir(dir);
  names.clear();
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
    // readdir returns null both at the end and on an error; only an errno cleared before each call
    // tells them apart.
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}
