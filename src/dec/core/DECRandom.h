#pragma once
// The process-wide random generator. It serves salts, IVs, padding bytes and random names,
// not bulk data. It is reached through two replaceable hooks, which InstallRandomPool
// (dec/hash) points at the SHA-256 pool; until then drawing raises EAssertionFailed.

#include <cstdint>

#include "dec/core/DECTypes.h"

using TRandomBufferProc = void (*)(void* buffer, std::int32_t size);
using TRandomSeedProc = void (*)(const void* buffer, std::int32_t size);

extern TRandomBufferProc DoRandomBuffer;
extern TRandomSeedProc DoRandomSeed;

// Fills Size bytes through the buffer hook.
void RandomBuffer(void* buffer, std::int32_t size);
TBytes RandomBytes(std::int32_t size);
// Four random bytes read little-endian.
std::uint32_t RandomLong();
// Reseeds through the seed hook: Size >= 0 resets the generator to that data; Size < 0
// mixes the clock and 32 bytes of the operating system's random source into the pool.
void RandomSeed(const void* buffer, std::int32_t size);
void RandomSeed();
// Milliseconds since local midnight plus both halves of a monotonic 100 ns counter.
std::uint32_t RandomSystemTime();
