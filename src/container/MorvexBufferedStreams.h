#pragma once
// File I/O in large pieces beneath the crypto layer's small chunks: the container reads and
// writes its file 1 MiB at a time, while the cipher and the digests still take their usual
// chunks from memory, so their progress reports stay as they are.

#include <cstdint>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"
#include "platform/Stream.h"

// Reads the stream beneath ahead, in pieces of up to 1 MiB (never beyond its end as it was
// at the start). A seek outside what was read ahead drops it; the stream beneath is left
// anywhere. What it holds may be plaintext: it is wiped at the end.
class TReadAheadStream : public TStream {
 public:
  explicit TReadAheadStream(TStream& inner);
  TReadAheadStream(const TReadAheadStream&) = delete;
  TReadAheadStream& operator=(const TReadAheadStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return size_; }
  // Read only.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t newSize) override;

 private:
  TStream& inner_;
  const std::int64_t size_;
  TSecretBytes buffer_;
  std::int64_t bufferStart_ = 0;  // the position of the buffer's first byte
  std::size_t used_ = 0;          // bytes of the buffer already read
  std::int64_t position_ = 0;
};

// Collects writes into pieces of 1 MiB for the stream beneath. WritePending writes what is left;
// a stream destroyed without it (on a failure) drops the rest. What it holds may be
// plaintext: it is wiped at the end.
class TWriteBehindStream : public TStream {
 public:
  explicit TWriteBehindStream(TStream& inner) : inner_(inner), start_(inner.Position()) {}
  TWriteBehindStream(const TWriteBehindStream&) = delete;
  TWriteBehindStream& operator=(const TWriteBehindStream&) = delete;

  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void WritePending();
  // Only the position may be asked for.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return start_ + written_; }
  std::int64_t Read(void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t newSize) override;

 private:
  TStream& inner_;
  const std::int64_t start_;
  TSecretBytes pending_;
  std::int64_t written_ = 0;
};
