/*
 * Moves bytes to and from files and memory behind one stream interface. Read and Write may
 * transfer less than asked; ReadBuffer and WriteBuffer repeat them until the whole count is
 * through, or raise. A file stream owns its descriptor and leaves the position to the kernel,
 * while a memory stream keeps its own position beside a growing buffer. In both, reading, writing
 * and seeking share that one position.
 */
#include "platform/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t got = Read(out, count);
    // Zero means the data ended early. With 4 bytes left and 10 asked for, the first turn takes 4
    // and the second raises, the position having moved by 4.
    if (got <= 0) throw EReadError("Stream read error");
    out += got;
    count -= got;
  }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t put = Write(in, count);
    // A write that makes no progress counts as failure; otherwise the loop would never end.
    if (put <= 0) throw EWriteError("Stream write error");
    in += put;
    count -= put;
  }
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode, unsigned permissions)
    : fileName_(fileName) {
  int flags = O_CLOEXEC;
  switch (mode) {
    // Without a writer, opening a pipe would wait forever; it is refused below anyway.
    case TFileMode::fmOpenRead:
      flags |= O_RDONLY | O_NONBLOCK;
      break;
    case TFileMode::fmOpenReadWrite:
      flags |= O_RDWR;
      break;
    case TFileMode::fmCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case TFileMode::fmCreateNew:
      // O_EXCL makes the open fail when the name is taken, even by a dangling symbolic link.
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  // The permissions matter only to the creating modes, and the umask still applies to them.
  fd_ = ::open(fileName.c_str(), flags, static_cast<mode_t>(permissions));
  if (fd_ < 0) {
    // Saved first, since building the message may change errno.
    const std::string reason = std::strerror(errno);
    if (mode == TFileMode::fmCreate || mode == TFileMode::fmCreateNew)
      throw EFCreateError(
          FormatText("Cannot create file \"%s\". %s", fileName.c_str(), reason.c_str()));
    throw EFOpenError(FormatText("Cannot open file \"%s\". %s", fileName.c_str(), reason.c_str()));
  }
  struct stat st {};
  // A folder can be opened read-only without an error, so it has to be refused here. The
  // descriptor is closed by hand because the destructor does not run when a constructor throws.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(
        FormatText("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(EISDIR)));
  }
  if (mode == TFileMode::fmOpenRead) {
    // Everything that is read is read by its size: a pipe or a device would pass for an
    // empty file, and its data would be lost without a word.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throw EFOpenError(
          FormatText("Cannot open file \"%s\". Not a regular file", fileName.c_str()));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, static_cast<std::size_t>(count));
    if (got >= 0) return got;
    // EINTR means a signal arrived before any byte was read, so repeating the call loses nothing.
    if (errno != EINTR) throw EReadError(FormatText("Stream read error: %s", std::strerror(errno)));
  }
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  for (;;) {
    const ssize_t put = ::write(fd_, buffer, static_cast<std::size_t>(count));
    if (put >= 0) return put;
    if (errno != EINTR)
      throw EWriteError(FormatText("Stream write error: %s", std::strerror(errno)));
  }
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) throw EStreamError(FormatText("Stream seek error: %s", std::strerror(errno)));
  return at;
}

std::int64_t TFileStream::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    throw EStreamError(FormatText("Stream size error: %s", std::strerror(errno)));
  return st.st_size;
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0)
    throw EWriteError(FormatText("Stream write error: %s", std::strerror(errno)));
  // ftruncate leaves the offset where it was. Cutting a file to 40 bytes at position 100 moves the
  // position to 40; otherwise the next write would leave a gap of zeros.
  if (Position() > newSize) SetPosition(newSize);
}

void TFileStream::Flush() {
  // fsync waits until the system has passed the file's data to the storage device, which a plain
  // write does not.
  if (::fsync(fd_) != 0)
    throw EWriteError(FormatText("Stream write error: %s", std::strerror(errno)));
}

TMemoryStream::~TMemoryStream() {
  // Memory streams carry plaintext and keys; leave nothing behind in freed memory.
  volatile std::uint8_t* p = data_.data();
  // Writing through a volatile pointer keeps the compiler from dropping the loop as writes to
  // memory about to be freed.
  for (std::size_t i = 0; i < data_.size(); ++i) p[i] = 0;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // With size 10 and position 8, a request for 5 gives 2. A position of 12, past the end, gives
  // -2, clamped to 0, so nothing is copied and the position stays.
  const std::int64_t n = std::clamp<std::int64_t>(Size() - position_, 0, count);
  if (n > 0) std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end fills the gap with zeros: 2 bytes at position 6 of a 4-byte stream make
  // it 8 long, with bytes 4 and 5 zero.
  if (position_ + count > Size()) data_.resize(static_cast<std::size_t>(position_ + count));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? position_
                                                               : Size();
  // Only a position before the start is refused, and the old one then stays. Past the end is
  // allowed, and the buffer grows only on a later write.
  if (base + offset < 0) throw EStreamError("Stream seek error");
  position_ = base + offset;
  return position_;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  data_.resize(static_cast<std::size_t>(newSize));
  // Keeps the position inside a shortened stream; growing leaves it alone.
  position_ = std::min(position_, newSize);
}
