#pragma once
// The tests that decide whether a file is worth compressing, and readable byte counts.

#include <cstdint>
#include <functional>
#include <string>

#include "util/MorvexProgress.h"

class TStream;

// True when the extension (from the last "." of the name part) is one of the already
// compressed file types, compared with ASCII case folding.
bool IsCompressedFileType(const std::string& fileName);
// Byte entropy in bits per byte (0 for an empty file). Progress counts 4096-byte chunks.
long double ShannonEntropy(const std::string& fileName, const TMvProgressEvent& onProgress);
// The same over the Size bytes after the stream's position (a shorter stream raises the
// stream read error). After each piece read, Counted receives the number of chunks counted
// so far; returning false stops the count, and the result is then of no use.
long double ShannonEntropy(TStream& in, std::int64_t size,
                           const std::function<bool(std::int64_t)>& counted);
// The number of chunks the progress of a file of Size bytes counts.
std::int64_t ShannonEntropyChunks(std::int64_t size);
// "1.5 MiB": at most two decimals in the locale's decimal separator, then the unit.
std::string FormatByteSize(std::int64_t value);
