#include "container/MorvexBufferedStreams.h"

#include <algorithm>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/Stream.h"

TReadAheadStream::TReadAheadStream(TStream& inner)
    : inner_(inner), size_(inner.Size()), position_(inner.Position()) {
  bufferStart_ = position_;
}

std::int64_t TReadAheadStream::Read(void* buffer, std::int64_t count) {
  auto* to = static_cast<std::uint8_t*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    if (used_ == buffer_.size()) {
      const std::int64_t piece = std::min(kFilePieceSize, size_ - position_);
      if (piece <= 0) break;
      buffer_.resize(static_cast<std::size_t>(piece));
      inner_.SetPosition(position_);
      const std::int64_t got = inner_.Read(buffer_.data(), piece);
      if (got <= 0) {
        buffer_.clear();
        used_ = 0;
        break;
      }
      buffer_.resize(static_cast<std::size_t>(got));
      bufferStart_ = position_;
      used_ = 0;
    }
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(count - done, static_cast<std::int64_t>(buffer_.size() - used_)));
    std::memcpy(to + done, buffer_.data() + used_, n);
    used_ += n;
    done += static_cast<std::int64_t>(n);
    position_ += static_cast<std::int64_t>(n);
  }
  return done;
}

std::int64_t TReadAheadStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t target = offset;
  if (origin == TSeekOrigin::soCurrent) target += position_;
  if (origin == TSeekOrigin::soEnd) target += size_;
  if (target == position_) return position_;
  // Within what was read ahead, the buffer stays.
  const std::int64_t bufferEnd = bufferStart_ + static_cast<std::int64_t>(buffer_.size());
  if (target >= bufferStart_ && target <= bufferEnd) {
    used_ = static_cast<std::size_t>(target - bufferStart_);
  } else {
    buffer_.clear();
    used_ = 0;
    bufferStart_ = target;
  }
  position_ = target;
  return position_;
}

std::int64_t TReadAheadStream::Write(const void*, std::int64_t) {
  throw EAssertionFailed("A read-ahead stream cannot be written");
}

void TReadAheadStream::SetSize(std::int64_t) {
  throw EAssertionFailed("A read-ahead stream cannot change its size");
}

std::int64_t TWriteBehindStream::Write(const void* buffer, std::int64_t count) {
  const auto* from = static_cast<const std::uint8_t*>(buffer);
  pending_.insert(pending_.end(), from, from + count);
  written_ += count;
  if (static_cast<std::int64_t>(pending_.size()) >= kFilePieceSize) WritePending();
  return count;
}

void TWriteBehindStream::WritePending() {
  if (pending_.empty()) return;
  inner_.WriteBuffer(pending_.data(), static_cast<std::int64_t>(pending_.size()));
  pending_.clear();
}

std::int64_t TWriteBehindStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  Assert(offset == 0 && origin == TSeekOrigin::soCurrent, "A write-behind stream cannot seek");
  return start_ + written_;
}

std::int64_t TWriteBehindStream::Read(void*, std::int64_t) {
  throw EAssertionFailed("A write-behind stream cannot be read");
}

void TWriteBehindStream::SetSize(std::int64_t) {
  throw EAssertionFailed("A write-behind stream cannot change its size");
}
