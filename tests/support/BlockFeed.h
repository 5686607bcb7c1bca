#pragma once
// Drives a compression function on its own the way the hash base buffers input: whole
// blocks straight from the caller's data, the rest through one block buffer that only the
// start of a message zeroes, and a 256-bit bit counter.

#include <cstdint>
#include <functional>
#include <vector>

#include "dec/core/DECTypes.h"

class TBlockFeed {
 public:
  using TTransform = std::function<void(const std::uint8_t* block)>;
  TBlockFeed(int blockSize, TTransform transform);

  void Add(TByteView data);
  void Add(const std::vector<TByteView>& pieces) {
    for (const auto& p : pieces) Add(p);
  }
  // Appends PaddingByte and zeros and the 64-bit bit count in the last 8 bytes of the block,
  // over one or two blocks.
  void FinishWithLength64(std::uint8_t paddingByte, bool bigEndian);

  std::uint8_t* Buffer() { return buffer_.data(); }
  std::int32_t Index() const { return index_; }
  const std::uint32_t* Count() const { return count_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::int32_t index_ = 0;
  std::uint32_t count_[8] = {};
  TTransform transform_;
};
