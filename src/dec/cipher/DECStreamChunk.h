#pragma once
// The chunk length of stream hashing and stream encryption, process-wide and shared by
// both. A value below 1 is replaced by 8192 when a stream operation starts.

#include <cstdint>

inline constexpr std::int32_t DefaultStreamChunkSize = 8192;
extern std::int32_t StreamChunkSize;

// Replaces a StreamChunkSize below 1 by the default, then rounds it up to whole blocks.
std::int64_t StreamChunkLength(std::int32_t blockSize);
