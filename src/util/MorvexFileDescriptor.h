#pragma once
// An open file descriptor that closes itself; the tree walks of folder packing and
// unpacking hold every folder they work in by descriptor, never by name.

#include <unistd.h>

#include <string>
#include <utility>

class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Raises EFOpenError "Cannot open %s. <reason of errno>".
[[noreturn]] void RaiseSystemError(const char* action, const std::string& name);
