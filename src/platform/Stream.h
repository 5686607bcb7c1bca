#pragma once
// Byte streams: a small seekable interface with a file and a memory implementation.
// ReadBuffer/WriteBuffer are exact: a short read or write raises the stream error.

#include <cstdint>
#include <string>
#include <vector>

// Files are read and written in pieces of this size, however small the chunks the crypto
// layer works in: a system call per MiB, not per 8 KiB.
inline constexpr std::int64_t kFilePieceSize = 1 << 20;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes up to Count bytes; returns how many were written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual void SetSize(std::int64_t newSize) = 0;
  // Forces written data to the device; a stream without one has nothing to force.
  virtual void Flush() {}

  std::int64_t Position() const {
    return const_cast<TStream*>(this)->Seek(0, TSeekOrigin::soCurrent);
  }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Exact forms: raise EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
};

enum class TFileMode {
  fmOpenRead,       // existing file, read only
  fmOpenReadWrite,  // existing file, read and write
  fmCreate,         // create or truncate, read and write
  fmCreateNew,      // create exclusively; fails when the name exists
};

class TFileStream : public TStream {
 public:
  // Raises EFOpenError / EFCreateError with the system's reason when the file cannot be opened.
  // A created file gets Permissions less the umask.
  TFileStream(const std::string& fileName, TFileMode mode, unsigned permissions = 0666);
  // Takes over a descriptor opened for reading and writing; FileName names it in messages.
  TFileStream(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {}
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override;
  void SetSize(std::int64_t newSize) override;
  // Raises EWriteError when the device does not take the data.
  void Flush() override;
  int Handle() const { return fd_; }
  const std::string& FileName() const { return fileName_; }

 private:
  int fd_ = -1;
  std::string fileName_;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  ~TMemoryStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t newSize) override;

  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  std::vector<std::uint8_t>& Bytes() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};
