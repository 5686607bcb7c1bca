/*
 * Cuts a message into blocks for a transform and keeps a running bit count beside them. Pieces of
 * varying length may be added one after another; finishing pads what the buffer still holds and
 * runs the last transforms. Finishing resets neither count nor index for a new message, so one
 * object serves one message.
 */
#include "support/BlockFeed.h"

#include <cstring>

#include "platform/ByteOrder.h"

TBlockFeed::TBlockFeed(int blockSize, TTransform transform)
    : buffer_(blockSize), transform_(std::move(transform)) {}

void TBlockFeed::Add(TByteView data) {
  // The sum is taken in 64 bits so that a carry from the low word reaches the high one.
  const std::uint64_t bits =
      std::uint64_t{count_[0]} + (std::uint64_t{count_[1]} << 32) + 8 * std::uint64_t{data.size()};
  count_[0] = static_cast<std::uint32_t>(bits), count_[1] = static_cast<std::uint32_t>(bits >> 32);
  const auto size = static_cast<std::int32_t>(buffer_.size());
  std::size_t pos = 0;
  if (index_ > 0) {
    const std::size_t free = size - index_;
    if (data.size() < free) {
      std::memcpy(buffer_.data() + index_, data.data(), data.size());
      index_ += static_cast<std::int32_t>(data.size());
      return;
    }
    std::memcpy(buffer_.data() + index_, data.data(), free);
    transform_(buffer_.data());
    pos = free;
  }
  for (; data.size() - pos >= buffer_.size(); pos += size) transform_(data.data() + pos);
  if (data.size() > pos) std::memcpy(buffer_.data(), data.data() + pos, data.size() - pos);
  index_ = static_cast<std::int32_t>(data.size() - pos);
}

void TBlockFeed::FinishWithLength64(std::uint8_t paddingByte, bool bigEndian) {
  const auto size = static_cast<std::int32_t>(buffer_.size());
  buffer_[index_++] = paddingByte;
  // With 64-byte blocks, 55 leftover bytes fit beside the padding byte and length; 56 make the
  // index 57, above 56, and need a second block.
  if (index_ > size - 8) {
    std::memset(buffer_.data() + index_, 0, size - index_);
    transform_(buffer_.data());
    index_ = 0;
  }
  std::memset(buffer_.data() + index_, 0, size - index_);
  const std::uint64_t bits = std::uint64_t{count_[0]} | std::uint64_t{count_[1]} << 32;
  if (bigEndian) {
    StoreBE64(buffer_.data() + size - 8, bits);
  } else {
    StoreLE64(buffer_.data() + size - 8, bits);
  }
  transform_(buffer_.data());
}
