#pragma once
// The crypto library reports (end, position, state); the tool's callback wants the task as
// well. The bridge adds it and forwards every report unchanged.

#include <string>

#include "dec/core/DECTypes.h"
#include "util/MorvexProgress.h"

// Empty when OnProgress is empty, so the library skips its reports altogether.
inline TDECProgressEvent ProgressForTask(const TMvProgressEvent& onProgress, const char* task) {
  if (!onProgress) return {};
  return [onProgress, task](std::int64_t size, std::int64_t pos, TDECProgressState state) {
    onProgress(size, pos, task, static_cast<TMvProgressState>(state));
  };
}

// A step whose work was done along with another one reports itself at once, complete.
inline void ReportCompletedStep(const TMvProgressEvent& onProgress, const char* task,
                                std::int64_t size) {
  if (!onProgress) return;
  onProgress(size, 0, task, TMvProgressState::Started);
  onProgress(size, size, task, TMvProgressState::Processing);
  onProgress(size, size, task, TMvProgressState::Finished);
}

// The reports the library's stream encryption gives for Size bytes (at least one) in chunks
// of Chunk bytes, for data that was encrypted piece by piece as it arrived.
inline void ReportChunkedStream(const TDECProgressEvent& onProgress, std::int64_t size,
                                std::int64_t chunk) {
  if (!onProgress) return;
  onProgress(size, 0, TDECProgressState::Started);
  for (std::int64_t pos = chunk; pos < size; pos += chunk)
    onProgress(size, pos, TDECProgressState::Processing);
  onProgress(size, size, TDECProgressState::Processing);
  onProgress(size, size, TDECProgressState::Finished);
}
