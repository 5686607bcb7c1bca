#pragma once
// The entropy test of a file on a thread of its own, so the caller can work on the same file
// meanwhile (a file below 1 MiB is counted at once, without a thread). The progress is exactly that
// of ShannonEntropy, but it is reported on the caller's thread, whenever the caller asks for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Stream.h"
#include "util/MorvexProgress.h"

class TBackgroundEntropy {
 public:
  // Counts the first Size bytes of the file (a file that is shorter by then fails with the
  // stream read error).
  TBackgroundEntropy(const std::string& fileName, std::int64_t size,
                     const TMvProgressEvent& onProgress);
  // Stops the count if it still runs, and joins.
  ~TBackgroundEntropy();
  TBackgroundEntropy(const TBackgroundEntropy&) = delete;
  TBackgroundEntropy& operator=(const TBackgroundEntropy&) = delete;

  // Reports what was counted since the last call (the start first), waiting meanwhile
  // until at least Bytes are counted (all of them: until the count has ended); true once
  // the count has ended.
  bool ReportUntilCounted(std::int64_t bytes);
  // True when the input was small enough to be counted in the constructor, without a thread.
  bool CountedAtOnce() const { return !thread_.joinable(); }
  // Waits for the end while reporting, reports the finish, and returns the entropy in bits
  // per byte; raises the error of the count instead, if it had one.
  long double Result();

 private:
  bool Report();
  // Reports, waiting until the count has ended or reached Chunks short of all; true once it
  // has ended.
  bool ReportUntil(std::int64_t chunks);
  void Count();

  const TMvProgressEvent onProgress_;
  TFileStream in_;
  const std::int64_t size_;
  const std::int64_t chunks_;
  bool started_ = false;
  std::int64_t reported_ = 0;
  std::atomic<std::int64_t> counted_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  long double entropy_ = 0;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once everything it uses exists
};
