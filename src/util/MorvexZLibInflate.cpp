/*
 * Inflates a zlib stream while it is being written and passes the result to the stream beneath.
 * Write hands its input to Inflate, which steps the chosen engine and drains the output buffer
 * after each step. The first exception is stored instead of thrown and later input is only
 * counted, so the writer must call Finish at the end to learn of a failure or a missing stream
 * end.
 */
#include "util/MorvexZLibInflate.h"

#include <zlib.h>

#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "util/MorvexInflater.h"
#include "util/MorvexIsalInflate.h"
#include "util/MorvexZLib.h"
#include "util/MorvexZLibMemory.h"

namespace {

// The output buffer starts small, so a small file costs no large buffer, and doubles with
// every buffer filled, up to the piece size of the file writes.
constexpr std::size_t kFirstOutputSize = 16384;

// Keeps its z_stream from step to step, so the input may be split at any byte. Copying is barred
// because two copies would end the same zlib state.
class TZLibInflater final : public TInflater {
 public:
  TZLibInflater() {
    UseWipingAllocator(z_);
    if (inflateInit2(&z_, 15) != Z_OK)
      throw EZLibError("zlib decompressor could not be initialised");
  }
  ~TZLibInflater() override { inflateEnd(&z_); }
  TZLibInflater(const TZLibInflater&) = delete;
  TZLibInflater& operator=(const TZLibInflater&) = delete;

  TInflateStep Step(const std::uint8_t*& input, std::size_t& available, std::uint8_t* output,
                    std::size_t outputSize) override {
    z_.next_in = const_cast<Bytef*>(input);
    z_.avail_in = static_cast<uInt>(available);
    z_.next_out = output;
    z_.avail_out = static_cast<uInt>(outputSize);
    const int code = inflate(&z_, Z_NO_FLUSH);
    // Must run before available is overwritten: with 1000 bytes offered and 200 left, input moves
    // on by 800.
    input += available - z_.avail_in;
    available = z_.avail_in;
    // Z_BUF_ERROR is passed on as a stall, not raised. A stream that asks for a preset dictionary
    // is refused here.
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR)
      throw EZLibError(z_.msg != nullptr ? z_.msg : zError(code));
    TInflateStep step;
    step.Produced = outputSize - z_.avail_out;
    step.Ended = code == Z_STREAM_END;
    step.Stalled = code == Z_BUF_ERROR;
    return step;
  }

  std::int64_t Taken() const override { return static_cast<std::int64_t>(z_.total_in); }

 private:
  z_stream z_{};
};

std::unique_ptr<TInflater> CreateInflater(TInflateEngine engine) {
  if (engine == TInflateEngine::Isal) {
    if (std::unique_ptr<TInflater> isal = CreateIsalInflater()) return isal;
  }
  return std::make_unique<TZLibInflater>();
}

}  // namespace

TInflateEngine InflateEngineFor(std::int64_t compressedSize) {
  // An unknown size counts as large. The library is asked for only when the data is large.
  const bool large = compressedSize < 0 || compressedSize >= kIsalInflateThreshold;
  return large && IsalInflateAvailable() ? TInflateEngine::Isal : TInflateEngine::ZLib;
}

TInflatingStream::TInflatingStream(TStream& dest, std::int64_t maxOutput, TInflateEngine engine)
    : dest_(dest), maxOutput_(maxOutput), engine_(CreateInflater(engine)), out_(kFirstOutputSize) {}

TInflatingStream::~TInflatingStream() = default;

std::int64_t TInflatingStream::Write(const void* buffer, std::int64_t count) {
  if (!Failed()) {
    // Errors from writing to the stream beneath are caught as well, since Drain runs inside
    // Inflate.
    try {
      Inflate(static_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(count));
    } catch (...) {
      failure_ = std::current_exception();
      failedAt_ = engine_->Taken();
    }
  }
  // Input counts as written even after a failure, so the caller sees no short write.
  written_ += count;
  return count;
}

void TInflatingStream::Inflate(const std::uint8_t* input, std::size_t available) {
  // A full output buffer may leave output pending even when all input is taken.
  bool full = true;
  while (!ended_ && (available > 0 || full)) {
    const TInflateStep step = engine_->Step(input, available, out_.data(), out_.size());
    ended_ = step.Ended;
    // Compared before Drain, which may double the buffer: 16384 bytes fill the first one but not
    // its successor of 32768.
    full = step.Produced == out_.size();
    Drain(step.Produced);
    // No progress with input left: the data cannot go on, and Finish will say so.
    if (step.Stalled) break;
  }
}

void TInflatingStream::Drain(std::size_t length) {
  produced_ += static_cast<std::int64_t>(length);
  // Output of exactly maxOutput_ passes. One byte more throws before this chunk is written, though
  // earlier chunks are already in dest_.
  if (maxOutput_ >= 0 && produced_ > maxOutput_) throw Exception(SExpandsBeyondStoredSize);
  dest_.WriteBuffer(out_.data(), static_cast<std::int64_t>(length));
  if (length == out_.size() && static_cast<std::int64_t>(out_.size()) < kFilePieceSize) {
    // The old contents have just been written, so they need not be kept.
    out_.assign(out_.size() * 2, 0);
  }
}

void TInflatingStream::Finish() {
  if (failure_) std::rethrow_exception(failure_);
  if (!ended_) throw EZLibError("unexpected end of the compressed data");
}

std::int64_t TInflatingStream::Read(void*, std::int64_t) {
  throw EAssertionFailed("An inflating stream cannot be read");
}

std::int64_t TInflatingStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  Assert(offset == 0 && origin == TSeekOrigin::soCurrent, "An inflating stream cannot seek");
  return written_;
}

void TInflatingStream::SetSize(std::int64_t) {
  throw EAssertionFailed("An inflating stream cannot change its size");
}
