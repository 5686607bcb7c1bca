#pragma once
// Inflation by Intel's ISA-L, several times faster than zlib on large streams. The library
// is opened with dlopen on the first use, so the tools start without it, and where it is
// missing or incomplete zlib does the work instead.

#include <memory>

#include "util/MorvexInflater.h"

// Whether libisal.so.2 could be loaded with every function needed (loaded by the first call).
bool IsalInflateAvailable();

// An ISA-L engine with zlib's handling of the wrapper: its header rules and messages, its
// Adler-32 check, and what follows the stream ignored. Null where the library is missing.
std::unique_ptr<TInflater> CreateIsalInflater();
