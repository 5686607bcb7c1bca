#pragma once
// A stream that passes every byte read from or written to the stream beneath it into a
// background digest as well, so a digest or HMAC is computed beside the pass that moves
// the data. It moves strictly forward: only the current position may be asked for.

#include <cstdint>

#include "container/MorvexBackgroundDigest.h"
#include "platform/Stream.h"

class TDigestStream : public TStream {
 public:
  TDigestStream(TStream& inner, TBackgroundDigest& digest) : inner_(inner), digest_(digest) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only Seek(0, soCurrent); anything else is an internal error.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return inner_.Size(); }
  void SetSize(std::int64_t newSize) override;

 private:
  void Digest(const void* data, std::int64_t count);

  TStream& inner_;
  TBackgroundDigest& digest_;
};
