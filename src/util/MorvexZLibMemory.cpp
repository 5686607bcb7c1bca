#include "util/MorvexZLibMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Each block starts with its size, so the free knows how much to zero. One pass is enough
// in memory, and the third of a MiB of a deflate state is freed for every file.
constexpr std::size_t kAllocHeader = 16;

void* WipingAlloc(void*, uInt items, uInt size) {
  const std::size_t bytes = std::size_t{items} * size;
  auto* block = static_cast<std::uint8_t*>(std::malloc(bytes + kAllocHeader));
  if (block == nullptr) return Z_NULL;
  std::memcpy(block, &bytes, sizeof bytes);
  return block + kAllocHeader;
}

void WipingFree(void*, void* address) {
  if (address == nullptr) return;
  std::uint8_t* block = static_cast<std::uint8_t*>(address) - kAllocHeader;
  std::size_t bytes = 0;
  std::memcpy(&bytes, block, sizeof bytes);
  ::explicit_bzero(address, bytes);
  std::free(block);
}

}  // namespace

void UseWipingAllocator(z_stream& stream) {
  stream.zalloc = WipingAlloc;
  stream.zfree = WipingFree;
  stream.opaque = Z_NULL;
}
