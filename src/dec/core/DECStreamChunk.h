#pragma once
// What stream hashing and stream encryption share: the process-wide chunk length (a value
// below 1 is replaced by 8192 when a stream operation starts) and the progress reports.

#include <cstdint>

#include "dec/core/DECTypes.h"

inline constexpr std::int32_t DefaultStreamChunkSize = 8192;
extern std::int32_t StreamChunkSize;

// Replaces a StreamChunkSize below 1 by the default, then rounds it up to whole blocks.
std::int64_t StreamChunkLength(std::int32_t blockSize);

// One progress report, unless nobody listens.
inline void ReportStreamProgress(const TDECProgressEvent& onProgress, std::int64_t end,
                                 std::int64_t position, TDECProgressState state) {
  if (onProgress) onProgress(end, position, state);
}
