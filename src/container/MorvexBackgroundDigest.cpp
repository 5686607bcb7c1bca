#include "container/MorvexBackgroundDigest.h"

#include <algorithm>
#include <cstring>

#include "dec/hash/DECHashBase.h"
#include "platform/Exceptions.h"
#include "platform/WorkerThreads.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

TBackgroundDigest::TBackgroundDigest(TDECHash& hash, std::int64_t expected)
    : hash_(hash),
      inline_(expected >= 0 && expected < kThreadedWorkFrom),
      full_(kBuffers),
      empty_(kBuffers),
      thread_([this] {
        full_.Cancel();
        empty_.Cancel();
      }) {
  if (inline_) return;
  for (TSecretBytes& buffer : buffers_) buffer.resize(kBufferSize);
  for (std::size_t i = 1; i < kBuffers; ++i) empty_.Push(i);
  thread_.Run([this] { Digest(); });
}

TBackgroundDigest::~TBackgroundDigest() {
  full_.Cancel();
  empty_.Cancel();
  try {
    thread_.Join();
  } catch (...) {
    // The error of an abandoned digest concerns nobody any more.
  }
}

void TBackgroundDigest::Add(const std::uint8_t* data, std::size_t size) {
  if (finished_) RaiseFinished();
  if (inline_) {
    for (std::size_t n = 0; size > 0; data += n, size -= n) {
      n = std::min(size, kBufferSize);
      hash_.Calc(data, static_cast<std::int32_t>(n));
      added_ += static_cast<std::int64_t>(n);
    }
    return;
  }
  while (size > 0) {
    const std::size_t n = std::min(size, kBufferSize - filled_);
    std::memcpy(buffers_[filling_].data() + filled_, data, n);
    filled_ += n;
    data += n;
    size -= n;
    added_ += static_cast<std::int64_t>(n);
    if (filled_ == kBufferSize) Hand();
  }
}

void TBackgroundDigest::Finish() {
  if (finished_) RaiseFinished();
  if (filled_ > 0) Hand();
  finished_ = true;
  full_.Close();
  thread_.Join();
}

// A digest whose thread stopped with an error raises that error again, whatever is asked of
// it; asking more of a digest that finished well is an internal error.
void TBackgroundDigest::RaiseFinished() {
  thread_.Join();
  throw EAssertionFailed("The digest has finished");
}

// Queues the buffer being filled and takes an empty one. A queue refuses only once the
// thread has stopped, and then its error is raised here.
void TBackgroundDigest::Hand() {
  std::optional<std::size_t> next;
  if (full_.Push({filling_, filled_})) next = empty_.Pop();
  if (!next) {
    finished_ = true;
    RaiseFinished();
  }
  filling_ = *next;
  filled_ = 0;
}

void TBackgroundDigest::Digest() {
  while (const std::optional<TPiece> piece = full_.Pop()) {
    hash_.Calc(buffers_[piece->Buffer].data(), static_cast<std::int32_t>(piece->Size));
    if (!empty_.Push(piece->Buffer)) return;
  }
}
