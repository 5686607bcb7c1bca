/*
 * Keeps a mutable chunk length and corrects it on reading, leaving the stored value unchanged.
 */
#include "dec/cipher/DECSettings.h"

namespace {
constexpr std::int32_t kDefaultStreamChunkSize = 8192;
}

std::int32_t StreamChunkSize = kDefaultStreamChunkSize;

std::int32_t EffectiveStreamChunkSize() {
  return StreamChunkSize < 1 ? kDefaultStreamChunkSize : StreamChunkSize;
}
