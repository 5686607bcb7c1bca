#include "util/MorvexZLibInflate.h"

#include <zlib.h>

#include <algorithm>

#include "platform/Exceptions.h"
#include "util/MorvexZLib.h"

namespace {

// The output buffer starts small, so a small file costs no large buffer, and doubles with
// every buffer filled, up to the piece size of the file writes.
constexpr std::size_t kFirstOutputSize = 16384;
constexpr std::size_t kOutputPieceSize = 1048576;

}  // namespace

struct TInflatingStream::TState {
  z_stream z{};
};

TInflatingStream::TInflatingStream(TStream& dest, std::int64_t maxOutput)
    : dest_(dest),
      maxOutput_(maxOutput),
      state_(std::make_unique<TState>()),
      out_(kFirstOutputSize) {
  if (inflateInit2(&state_->z, 15) != Z_OK)
    throw EZLibError("zlib decompressor could not be initialised");
}

TInflatingStream::~TInflatingStream() { inflateEnd(&state_->z); }

std::int64_t TInflatingStream::Write(const void* buffer, std::int64_t count) {
  z_stream& z = state_->z;
  z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  z.avail_in = static_cast<uInt>(count);
  if (!Failed()) {
    try {
      Inflate();
    } catch (...) {
      failure_ = std::current_exception();
      failedAt_ = static_cast<std::int64_t>(z.total_in);
    }
  }
  written_ += count;
  return count;
}

void TInflatingStream::Inflate() {
  z_stream& z = state_->z;
  // A full output buffer may leave output pending even when all input is taken.
  bool full = true;
  while (!ended_ && (z.avail_in > 0 || full)) {
    z.next_out = out_.data();
    z.avail_out = static_cast<uInt>(out_.size());
    const int code = inflate(&z, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
      throw EZLibError(z.msg != nullptr ? z.msg : zError(code));
    ended_ = code == Z_STREAM_END;
    full = z.avail_out == 0;
    Drain();
    // No progress with input left: the data cannot go on, and Finish will say so.
    if (code == Z_BUF_ERROR) break;
  }
}

void TInflatingStream::Drain() {
  z_stream& z = state_->z;
  const std::size_t length = out_.size() - z.avail_out;
  produced_ += static_cast<std::int64_t>(length);
  if (maxOutput_ >= 0 && produced_ > maxOutput_) throw Exception(SExpandsBeyondStoredSize);
  dest_.WriteBuffer(out_.data(), static_cast<std::int64_t>(length));
  if (z.avail_out == 0 && out_.size() < kOutputPieceSize) {
    out_.assign(out_.size() * 2, 0);
  }
}

void TInflatingStream::Finish() {
  if (failure_) std::rethrow_exception(failure_);
  if (!ended_) throw EZLibError("unexpected end of the compressed data");
}

std::int64_t TInflatingStream::Read(void*, std::int64_t) {
  throw EAssertionFailed("An inflating stream cannot be read");
}

std::int64_t TInflatingStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  Assert(offset == 0 && origin == TSeekOrigin::soCurrent, "An inflating stream cannot seek");
  return written_;
}

void TInflatingStream::SetSize(std::int64_t) {
  throw EAssertionFailed("An inflating stream cannot change its size");
}
