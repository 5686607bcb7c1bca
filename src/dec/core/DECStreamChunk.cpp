#include "dec/core/DECStreamChunk.h"

#include <cstdint>

#include "platform/Exceptions.h"

std::int32_t StreamChunkSize = DefaultStreamChunkSize;

std::int64_t StreamChunkLength(std::int32_t blockSize) {
  if (StreamChunkSize < 1) StreamChunkSize = DefaultStreamChunkSize;
  if (blockSize <= 0) throw EDivByZero();
  const std::int64_t blocks = (std::int64_t{StreamChunkSize} + blockSize - 1) / blockSize;
  // Chunks are read and hashed in one call each, so they stay within 32-bit sizes.
  const std::int64_t length = blocks * blockSize;
  return length > INT32_MAX ? length - blockSize : length;
}
