#include "dec/core/DECUtil.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dec/core/DECXor.h"
#include "platform/ByteOrder.h"
#include "platform/Stream.h"

namespace {
constexpr std::uint8_t kWipePatterns[4] = {0x55, 0xAA, 0xFF, 0x00};
constexpr std::int64_t kWipePieceSize = 1 << 20;
}  // namespace

void WipeBuffer(void* buffer, std::size_t size) {
  if (size == 0) return;
  for (std::uint8_t pattern : kWipePatterns) {
    std::memset(buffer, pattern, size);
    // The compiler must assume the pass is read here, so it may neither drop it as a dead
    // store to memory about to be freed nor merge it with the next, and each pass runs at
    // the speed of memset: destructors wipe hash state on every stack instance.
    asm volatile("" : : "r"(buffer) : "memory");
  }
}

void WipeStream(TStream& stream, std::int64_t size) {
  const std::int64_t position = stream.Position();
  const std::int64_t total = stream.Size();
  std::int64_t start = 0;
  std::int64_t length = total;
  if (size > 0) {
    start = position;
    length = std::min(size, total - position);
  }
  // An empty range has nothing to push to the device: a synchronisation would cost a
  // journal commit per file of a tree of empty files and wipe nothing.
  if (length <= 0) return;
  // Large pieces keep the system calls few; each pass reaches the device before the next
  // one, or the page cache would keep only the last and the disk the original.
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kWipePieceSize)));
  for (std::uint8_t pattern : kWipePatterns) {
    std::fill(block.begin(), block.end(), pattern);
    stream.SetPosition(start);
    for (std::int64_t left = length; left > 0;) {
      const std::int64_t n = std::min<std::int64_t>(left, kWipePieceSize);
      stream.WriteBuffer(block.data(), n);
      left -= n;
    }
    stream.Flush();
  }
}

void WipeBytes(TBytes& bytes) {
  WipeBuffer(bytes.data(), bytes.size());
  bytes.clear();
}

void WipeBytes(std::string& bytes) {
  WipeBuffer(bytes.data(), bytes.size());
  bytes.clear();
}

void XorBuffers(const void* source1, const void* source2, std::size_t size, void* dest) {
  XorTo(static_cast<std::uint8_t*>(dest), static_cast<const std::uint8_t*>(source1),
        static_cast<const std::uint8_t*>(source2), size);
}

std::uint32_t SwapUInt32(std::uint32_t value) { return ByteSwap32(value); }

void SwapUInt32Buffer(const void* source, void* dest, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t w = LoadLE32(static_cast<const std::uint8_t*>(source) + 4 * i);
    StoreBE32(static_cast<std::uint8_t*>(dest) + 4 * i, w);
  }
}

std::uint64_t SwapInt64(std::uint64_t value) { return ByteSwap64(value); }

void SwapInt64Buffer(const void* source, void* dest, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t w = LoadLE64(static_cast<const std::uint8_t*>(source) + 8 * i);
    StoreBE64(static_cast<std::uint8_t*>(dest) + 8 * i, w);
  }
}

void ReverseBytes(void* buffer, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::reverse(p, p + size);
}

std::uint32_t ReverseBits(std::uint32_t value) {
  value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
  value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
  value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
  return ByteSwap32(value);
}

bool BytesEqual(TByteView a, TByteView b) { return ConstantTimeEqual(a, b); }

bool ConstantTimeEqual(TByteView a, TByteView b) {
  if (a.size() != b.size()) return false;
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff = static_cast<std::uint8_t>(diff | (a[i] ^ b[i]));
  return diff == 0;
}
