#include "dec/hash/DECRandomPool.h"

#include <bit>

#include "dec/core/DECRandom.h"
#include "dec/core/DECUtil.h"
#include "dec/hash/algorithms/SHACompress.h"
#include "platform/ByteOrder.h"
#include "platform/CpuFeatures.h"
#include "platform/ProcessIdentity.h"
#include "platform/SystemEntropy.h"

namespace {

constexpr std::size_t kPoolSize = 128;
constexpr std::size_t kSystemEntropySize = 32;
// Each byte hashes LE32(counter) || pool: 132 bytes, three SHA-256 blocks once padded. The
// message is kept whole, the pool inside it and the padding written once, so a byte costs
// its three compressions and nothing else.
constexpr std::size_t kPoolOffset = 4;
constexpr std::size_t kMessageBlocks = 3;
constexpr std::size_t kMessageSize = 64 * kMessageBlocks;
constexpr std::uint64_t kMessageBits = (kPoolOffset + kPoolSize) * 8;

class TRandomGenerator {
 public:
  TRandomGenerator() {
    message_[kPoolOffset + kPoolSize] = 0x80;
    StoreBE64(message_ + kMessageSize - 8, kMessageBits);
    SeedWithData(nullptr, 0);
    SeedFromClock();
  }
  ~TRandomGenerator() {
    WipeBuffer(message_, sizeof message_);
    WipeBuffer(digest_, sizeof digest_);
    counter_ = 0;
  }
  TRandomGenerator(const TRandomGenerator&) = delete;
  TRandomGenerator& operator=(const TRandomGenerator&) = delete;

  void Fill(std::uint8_t* out, std::size_t size) {
    if (CurrentProcessId() != pid_) MixInFork();
    for (std::size_t i = 0; i < size; ++i) out[i] = NextByte();
  }

  void SeedWithData(const std::uint8_t* data, std::size_t size) {
    std::fill(pool_, pool_ + kPoolSize, 0);
    counter_ = 0;
    for (std::size_t i = 0; i < size; ++i) pool_[i % kPoolSize] ^= data[i];
    Discard();
  }

  // The time of day alone is guessable to a few million values, and salts and IVs drawn
  // after it would be too; the operating system's entropy makes them unpredictable.
  void SeedFromClock() {
    std::uint32_t t = RandomSystemTime();
    for (std::size_t i = 0; i < kPoolSize; ++i) {
      pool_[i] ^= static_cast<std::uint8_t>(t);
      t = std::rotl(t, 1);
    }
    std::uint8_t entropy[kSystemEntropySize];
    if (ReadSystemEntropy(entropy, sizeof entropy))
      for (std::size_t i = 0; i < sizeof entropy; ++i) pool_[i] ^= entropy[i];
    WipeBuffer(entropy, sizeof entropy);
    Discard();
  }

 private:
  // A forked child starts with its parent's pool and would draw the parent's IVs, seeds and
  // names; its own process id and fresh entropy set it apart. The check is made at every
  // draw rather than in a fork handler, so no way of creating a process escapes it.
  void MixInFork() {
    pid_ = CurrentProcessId();
    std::uint8_t pidBytes[4];
    StoreLE32(pidBytes, static_cast<std::uint32_t>(pid_));
    for (std::size_t i = 0; i < sizeof pidBytes; ++i) pool_[i] ^= pidBytes[i];
    SeedFromClock();
  }

  std::uint8_t NextByte() {
    StoreLE32(message_, counter_);
    std::copy(SHA256InitialState, SHA256InitialState + 8, digest_);
    SHA256Compress(digest_, message_, kMessageBlocks, CpuFeatures().SHANI);
    // The digest's first two bytes are the first word's two high bytes.
    pool_[counter_ % kPoolSize] ^= static_cast<std::uint8_t>(digest_[0] >> 24);
    ++counter_;
    return static_cast<std::uint8_t>(digest_[0] >> 16);
  }

  // Runs the pool forward by one full turn, then restarts the counter.
  void Discard() {
    std::uint8_t scratch[kPoolSize];
    Fill(scratch, kPoolSize);
    WipeBuffer(scratch, kPoolSize);
    counter_ = 0;
  }

  std::uint8_t message_[kMessageSize] = {};
  std::uint8_t* const pool_ = message_ + kPoolOffset;
  std::uint32_t digest_[8] = {};
  std::uint32_t counter_ = 0;
  std::int64_t pid_ = CurrentProcessId();
};

TRandomGenerator& Generator() {
  static TRandomGenerator generator;
  return generator;
}

void SHA256RandomBuffer(void* buffer, std::int32_t size) {
  if (size > 0)
    Generator().Fill(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(size));
}

void SHA256RandomSeed(const void* buffer, std::int32_t size) {
  if (size < 0)
    Generator().SeedFromClock();
  else
    Generator().SeedWithData(static_cast<const std::uint8_t*>(buffer),
                             static_cast<std::size_t>(size));
}

}  // namespace

void InstallRandomPool() {
  DoRandomBuffer = &SHA256RandomBuffer;
  DoRandomSeed = &SHA256RandomSeed;
  // Seeded from the clock once more, so the first IV or seed of a run never comes from a
  // pool seeded only once.
  RandomSeed();
}
