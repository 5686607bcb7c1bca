/*
 * Computes the Shannon entropy of a file, on a thread of its own when the file is large enough,
 * and reports the progress on the caller's thread. Count passes its chunk count, result and error
 * through shared members guarded or signalled by mutex_ and changed_. The caller may call
 * ReportUntilCounted along with its own work and then Result, which waits for the end and raises
 * any error kept by Count.
 */
#include "util/MorvexBackgroundEntropy.h"

#include <algorithm>
#include <chrono>

#include "platform/WorkerThreads.h"
#include "util/MorvexFileAnalysis.h"

namespace {

constexpr const char* kTask = "Calc shannon entropy";
// How long Result waits before it reports again when no piece was counted meanwhile.
constexpr auto kReportInterval = std::chrono::milliseconds(50);

}  // namespace

TBackgroundEntropy::TBackgroundEntropy(const std::string& fileName, std::int64_t size,
                                       const TMvProgressEvent& onProgress)
    : onProgress_(onProgress),
      in_(fileName, TFileMode::fmOpenRead),
      size_(size),
      chunks_(ShannonEntropyChunks(size)) {
  if (size < kThreadedWorkFrom)
    Count();
  else
    thread_ = std::thread([this] { Count(); });
}

TBackgroundEntropy::~TBackgroundEntropy() {
  // Must precede the join: the counting callback sees it after the next chunk and ends the work
  // early.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TBackgroundEntropy::Count() {
  long double entropy = 0;
  std::exception_ptr error;
  try {
    entropy = ShannonEntropy(in_, size_, [this](std::int64_t counted) {
      counted_ = counted;
      changed_.notify_all();
      return !stop_;
    });
  } catch (...) {
    error = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  entropy_ = entropy;
  error_ = error;
  ended_ = true;
  changed_.notify_all();
}

bool TBackgroundEntropy::Report() {
  bool ended = false;
  {
    std::lock_guard lock(mutex_);
    ended = ended_;
  }
  // Read after ended_: once the end was seen, this holds the final count and no chunk goes
  // unreported.
  const std::int64_t counted = counted_;
  if (onProgress_ && !started_) onProgress_(chunks_, 0, kTask, TMvProgressState::Started);
  started_ = true;
  for (; reported_ < counted; ++reported_)
    if (onProgress_) onProgress_(chunks_, reported_ + 1, kTask, TMvProgressState::Processing);
  return ended;
}

bool TBackgroundEntropy::ReportUntilCounted(std::int64_t bytes) {
  // Capped at the file's own chunks, so asking for more bytes than it has waits for the end.
  return ReportUntil(std::min(ShannonEntropyChunks(bytes), chunks_));
}

bool TBackgroundEntropy::ReportUntil(std::int64_t chunks) {
  while (!Report()) {
    // The last chunk counted is not yet the end: the entropy is worked out after it, so a
    // caller waiting for every chunk waits for the end itself.
    if (reported_ >= chunks && chunks < chunks_) return false;
    std::unique_lock lock(mutex_);
    // The counting callback notifies without the mutex, so a wake-up can be missed; the timeout
    // limits that delay to 50 ms.
    changed_.wait_for(lock, kReportInterval, [&] { return ended_ || counted_ != reported_; });
  }
  return true;
}

long double TBackgroundEntropy::Result() {
  ReportUntil(chunks_);
  {
    std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
  }
  if (onProgress_) onProgress_(chunks_, chunks_, kTask, TMvProgressState::Finished);
  // Needs no lock, as Count writes nothing after setting ended_.
  return entropy_;
}
