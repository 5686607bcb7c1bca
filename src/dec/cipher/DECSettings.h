#pragma once
// Process-wide settings of the crypto library.

#include <cstdint>

// Chunk length of stream hashing and stream encryption, initially 8192. Users replace a
// value below 1 by 8192 and round it up to whole blocks.
extern std::int32_t StreamChunkSize;

// StreamChunkSize as the stream operations use it: values below 1 count as 8192.
std::int32_t EffectiveStreamChunkSize();
