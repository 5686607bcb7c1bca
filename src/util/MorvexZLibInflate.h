#pragma once
// Inflation of a zlib stream as it is written: every byte written into this stream is
// inflated on the spot into the stream beneath, so a decryption can pour its plaintext
// straight through zlib without a file of the compressed data in between. Large streams are
// inflated by ISA-L where it is installed, small ones and the rest by zlib; both give the
// same bytes and refuse the same damage.

#include <cstdint>
#include <exception>
#include <memory>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECTypes.h"
#include "platform/Stream.h"

class TInflater;

enum class TInflateEngine { ZLib, Isal };

// From this much compressed data on, loading ISA-L costs less than it saves.
inline constexpr std::int64_t kIsalInflateThreshold = 1 << 20;

// The engine for CompressedSize bytes (negative: unknown): ISA-L from the threshold on, and
// where the library loads; zlib otherwise.
TInflateEngine InflateEngineFor(std::int64_t compressedSize);

class TInflatingStream : public TStream {
 public:
  // MaxOutput: the size the data had when it was compressed, or negative when unknown; more
  // output than that raises SExpandsBeyondStoredSize before it is written.
  // Engine Isal falls back to zlib where the library cannot be loaded.
  TInflatingStream(TStream& dest, std::int64_t maxOutput, TInflateEngine engine);
  ~TInflatingStream() override;
  TInflatingStream(const TInflatingStream&) = delete;
  TInflatingStream& operator=(const TInflatingStream&) = delete;

  // What follows the end of the zlib stream is ignored. A failure (a damaged stream, too
  // much output) is kept for Finish and ends the inflation: the caller's other checks of
  // the same data, due first, can still run to its end.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Raises the failure, or EZLibError when the zlib stream has not ended.
  void Finish();
  bool Failed() const { return failure_ != nullptr; }
  bool Ended() const { return ended_; }
  // How far into the compressed data the inflation came: where it failed, or all written.
  std::int64_t Reached() const { return Failed() ? failedAt_ : written_; }

  // Write-only and forward-only: only Seek(0, soCurrent), which gives the bytes written.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return written_; }
  void SetSize(std::int64_t newSize) override;

 private:
  void Inflate(const std::uint8_t* input, std::size_t available);
  void Drain(std::size_t length);

  TStream& dest_;
  const std::int64_t maxOutput_;
  std::unique_ptr<TInflater> engine_;
  TSecretBytes out_;
  std::int64_t written_ = 0;
  std::int64_t produced_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
  std::int64_t failedAt_ = 0;
};

inline constexpr const char* SExpandsBeyondStoredSize =
    "The file is damaged: it expands beyond its stored size";
