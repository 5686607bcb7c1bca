#pragma once
// The tests that decide whether a file is worth compressing, and readable byte counts.

#include <cstdint>
#include <string>

#include "util/MorvexProgress.h"

// True when the extension (from the last "." of the name part) is one of the already
// compressed file types, compared with ASCII case folding.
bool IsCompressedFileType(const std::string& fileName);
// Byte entropy in bits per byte (0 for an empty file). Progress counts 4096-byte chunks.
long double ShannonEntropy(const std::string& fileName, const TMvProgressEvent& onProgress);
// "1.5 MiB": at most two decimals in the locale's decimal separator, then the unit.
std::string FormatByteSize(std::int64_t value);
