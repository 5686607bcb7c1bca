#pragma once
// The crypto layer reports a step as (end, position, state); the container operations pass
// those reports on to their caller with the step's task text added.

#include "dec/cipher/DECTypes.h"
#include "util/MorvexProgress.h"

// Empty when OnProgress is empty, so the crypto layer does not report at all.
inline TDECProgressEvent Morvex4X_TaskProgress(const TMvProgressEvent& onProgress,
                                               const char* task) {
  if (!onProgress) return {};
  return [onProgress, task](std::int64_t size, std::int64_t pos, TDECProgressState state) {
    onProgress(size, pos, task, static_cast<TMvProgressState>(state));
  };
}
