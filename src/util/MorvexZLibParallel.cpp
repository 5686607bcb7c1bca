#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "dec/core/DECSecretBytes.h"
#include "platform/BoundedQueue.h"
#include "platform/ByteOrder.h"
#include "platform/Stream.h"
#include "platform/WorkerThreads.h"
#include "util/MorvexZLib.h"
#include "util/MorvexZLibMemory.h"

namespace {

constexpr std::size_t kBlockSize = 524288;
constexpr std::size_t kDictionarySize = 32768;
// Each worker holds about 1.5 MiB (its blocks in and out and zlib's state): sixteen keep
// the whole compressor near 28 MiB however many cores the machine has.
constexpr unsigned kMaxDefaultThreads = 16;
constexpr unsigned kNoWorkers = 0;
// CMF: deflate with a 32 KiB window; FLG: level 9 ("maximum compression"), no dictionary.
constexpr std::uint8_t kZLibHeader[] = {0x78, 0xDA};

void Report(const TMvProgressEvent& onProgress, std::int64_t size, std::int64_t pos,
            TMvProgressState state) {
  if (onProgress) onProgress(size, pos, "ZLib compress", state);
}

// One block and its result. Jobs are reused, so their arrays keep their capacity and the
// pipeline allocates nothing once it runs; they are wiped when the compression ends.
struct TBlockJob {
  TSecretBytes Input;  // the dictionary, then the block's own data
  std::size_t DictionaryLength = 0;
  std::size_t Length = 0;
  bool Last = false;
  TSecretBytes Output;  // raw deflate, ending on a byte boundary
  uLong Adler = 0;
  bool Done = false;  // set by the worker, under the coordinator's lock
};

// One worker's raw deflate state, reset for every block.
class TBlockDeflater {
 public:
  TBlockDeflater() {
    UseWipingAllocator(z_);
    if (deflateInit2(&z_, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw EZLibError("zlib compressor could not be initialised");
  }
  ~TBlockDeflater() { deflateEnd(&z_); }
  TBlockDeflater(const TBlockDeflater&) = delete;
  TBlockDeflater& operator=(const TBlockDeflater&) = delete;

  void Compress(TBlockJob& job) {
    const std::uint8_t* data = job.Input.data() + job.DictionaryLength;
    Check(deflateReset(&z_));
    if (job.DictionaryLength > 0)
      Check(deflateSetDictionary(&z_, job.Input.data(), static_cast<uInt>(job.DictionaryLength)));
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(job.Length);
    const int flush = job.Last ? Z_FINISH : Z_SYNC_FLUSH;
    TSecretBytes& out = job.Output;
    // Room for the worst case (stored blocks) at once; the sync flush adds a few bytes.
    out.resize(std::max<std::size_t>(out.capacity(), deflateBound(&z_, job.Length) + 64));
    std::size_t produced = 0;
    for (;;) {
      z_.next_out = out.data() + produced;
      z_.avail_out = static_cast<uInt>(out.size() - produced);
      const int code = deflate(&z_, flush);
      produced = out.size() - z_.avail_out;
      if (code == Z_STREAM_ERROR) throw EZLibError(z_.msg != nullptr ? z_.msg : zError(code));
      // Done once the input is in and the flush had room to finish.
      if (code == Z_STREAM_END || (!job.Last && z_.avail_in == 0 && z_.avail_out > 0)) break;
      out.resize(out.size() * 2);
    }
    out.resize(produced);
    job.Adler = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(job.Length));
  }

 private:
  void Check(int code) {
    if (code != Z_OK) throw EZLibError(z_.msg != nullptr ? z_.msg : zError(code));
  }
  z_stream z_{};
};

// Blocks are read and handed out in order, and their results passed on in order, by the
// calling thread; the workers only compress. At most Window blocks are in flight.
// Without workers the calling thread compresses each block itself.
class TParallelDeflate {
 public:
  explicit TParallelDeflate(unsigned workers)
      : window_(workers + 2), work_(window_), threads_([this] { Stop(); }) {
    if (workers == 0) own_.emplace();
    for (unsigned i = 0; i < workers; ++i) threads_.Run([this] { Work(); });
  }

  void Run(TStream& source, std::int64_t size, const TZLibSink& sink,
           const TMvProgressEvent& onProgress) {
    sink(kZLibHeader, sizeof kZLibHeader);
    uLong adler = adler32(0, nullptr, 0);
    std::int64_t position = 0;
    bool allQueued = false;
    const TBlockJob* previous = nullptr;
    while (!allQueued || !pending_.empty()) {
      if (!allQueued && pending_.size() < window_) {
        if (position < size && position % kZLibPieceSize == 0)
          Report(onProgress, size, position, TMvProgressState::Processing);
        TBlockJob& job = NextJob();
        // The dictionary: the last 32 KiB of what came before.
        const std::size_t dictionary =
            previous == nullptr ? 0 : std::min(kDictionarySize, previous->Input.size());
        job.Length = static_cast<std::size_t>(std::min<std::int64_t>(size - position, kBlockSize));
        job.Input.resize(dictionary + job.Length);
        if (dictionary > 0)
          std::copy(previous->Input.end() - static_cast<std::ptrdiff_t>(dictionary),
                    previous->Input.end(), job.Input.begin());
        if (job.Length > 0) source.ReadBuffer(job.Input.data() + dictionary, job.Length);
        job.DictionaryLength = dictionary;
        position += static_cast<std::int64_t>(job.Length);
        job.Last = allQueued = position >= size;
        previous = &job;
        if (own_) {
          own_->Compress(job);
          job.Done = true;
        } else if (!work_.Push(&job)) {
          break;
        }
        continue;
      }
      TBlockJob& done = *pending_.front();
      {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done.Done || stopped_; });
        if (stopped_) break;
      }
      sink(done.Output.data(), done.Output.size());
      adler = adler32_combine(adler, done.Adler, static_cast<z_off_t>(done.Length));
      // The next block's dictionary may still be in its input: it goes to the back.
      spare_.push_back(std::move(pending_.front()));
      pending_.pop_front();
    }
    work_.Close();
    threads_.Join();
    std::uint8_t trailer[4];
    StoreBE32(trailer, static_cast<std::uint32_t>(adler));
    sink(trailer, sizeof trailer);
  }

 private:
  // A finished job to reuse, or a new one while fewer than Window exist. The job whose input
  // holds the next dictionary is the newest one, never a spare.
  TBlockJob& NextJob() {
    std::unique_ptr<TBlockJob> job;
    if (spare_.empty()) {
      job = std::make_unique<TBlockJob>();
    } else {
      job = std::move(spare_.front());
      spare_.pop_front();
    }
    job->Done = false;
    pending_.push_back(std::move(job));
    return *pending_.back();
  }

  void Work() {
    TBlockDeflater deflater;
    while (std::optional<TBlockJob*> job = work_.Pop()) {
      deflater.Compress(**job);
      std::lock_guard lock(mutex_);
      (*job)->Done = true;
      finished_.notify_one();
    }
  }

  void Stop() {
    work_.Cancel();
    std::lock_guard lock(mutex_);
    stopped_ = true;
    finished_.notify_all();
  }

  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool stopped_ = false;
  // In input order, and those done; touched by the calling thread only (the workers get
  // pointers to jobs in Pending).
  std::deque<std::unique_ptr<TBlockJob>> pending_, spare_;
  std::optional<TBlockDeflater> own_;
  TBoundedQueue<TBlockJob*> work_;
  TThreadGroup threads_;  // last: joined before the jobs it works on are freed
};

}  // namespace

void ZLib_CompressParallel(TStream& source, std::int64_t size, const TZLibSink& sink,
                           const TMvProgressEvent& onProgress, unsigned threads) {
  Report(onProgress, size, 0, TMvProgressState::Started);
  const auto blocks = static_cast<std::uint64_t>(std::max<std::int64_t>(
      1,
      (size + static_cast<std::int64_t>(kBlockSize) - 1) / static_cast<std::int64_t>(kBlockSize)));
  if (threads == 0)
    threads =
        size < kThreadedWorkFrom ? kNoWorkers : std::min(UsableCoreCount(), kMaxDefaultThreads);
  TParallelDeflate(static_cast<unsigned>(std::min<std::uint64_t>(threads, blocks)))
      .Run(source, size, sink, onProgress);
  Report(onProgress, size, size, TMvProgressState::Finished);
}

void ZLib_CompressParallel(const std::string& source, const std::string& dest,
                           const TMvProgressEvent& onProgress, unsigned threads) {
  TFileStream in(source, TFileMode::fmOpenRead);
  TFileStream out(dest, TFileMode::fmCreate);
  ZLib_CompressParallel(
      in, in.Size(),
      [&](const std::uint8_t* data, std::size_t size) {
        out.WriteBuffer(data, static_cast<std::int64_t>(size));
      },
      onProgress, threads);
}
