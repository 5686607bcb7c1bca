#pragma once
// Walking a folder tree by descriptors: every entry is opened relative to its parent's
// descriptor and never through a symbolic link, so an entry swapped by another process
// between listing and opening is noticed instead of followed.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// An open file descriptor, closed with its owner.
class TDescriptor {
 public:
  TDescriptor() = default;
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor();
  TDescriptor(TDescriptor&& other) noexcept : fd_(other.Release()) {}
  TDescriptor& operator=(TDescriptor&& other) noexcept;
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Hands the descriptor to a new owner.
  int Release();

 private:
  int fd_ = -1;
};

// What identifies an entry and decides how it is wiped. The mount identity tells a bind
// mount from its surroundings even where both lie on one device.
struct TEntryStat {
  mode_t Mode = 0;
  dev_t Device = 0;
  ino_t Inode = 0;
  nlink_t Links = 0;
  std::uint64_t MountId = 0;
  bool HasMountId = false;
};

// The entry Name below the folder DirFd (AT_FDCWD: a path), never following a final
// symbolic link. False with errno set when it cannot be examined.
bool StatEntry(int dirFd, const std::string& name, TEntryStat& out);
// The entry an open descriptor refers to.
bool StatDescriptor(int fd, TEntryStat& out);
// The same file: the device and inode agree.
bool SameEntry(const TEntryStat& a, const TEntryStat& b);
// On the same mounted file system.
bool SameMount(const TEntryStat& a, const TEntryStat& b);

// Opens Name below DirFd without following a symbolic link (O_NOFOLLOW and O_CLOEXEC are
// added to Flags). Not open, with errno set, on failure.
TDescriptor OpenEntry(int dirFd, const std::string& name, int flags);

// The names in the open folder, "." and ".." left out, in the order the file system
// returns them. False with errno set when the folder cannot be read.
bool ListNames(int dirFd, std::vector<std::string>& names);
