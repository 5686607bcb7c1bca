#include <gtest/gtest.h>

#include <vector>

#include "container/MorvexBackgroundDigest.h"
#include "container/MorvexDigestStream.h"
#include "dec/hash/DECHash.h"
#include "dec/hash/algorithms/HashSHA256.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "support/ContainerFiles.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

TBytes DigestOf(TDECHash& hash) {
  hash.Done();
  return hash.DigestAsBytes();
}

// Pieces of every size around the digest's 1 MiB buffers, so pieces end on, just before and
// beyond a buffer's end, and a single piece fills several buffers.
TEST(BackgroundDigest, SameDigestAsTheHashFedDirectly) {
  const std::vector<std::size_t> pieces = {
      0, 1, 8192, (1 << 20) - 8193, 1 << 20, (1 << 20) + 1, 3 << 20, 7, 4097, (5 << 20) + 3};
  std::size_t total = 0;
  for (std::size_t piece : pieces) total += piece;
  const TBytes data = RandomTestBytes(total, 11);
  // A small expected size hashes on the caller's thread, whatever then comes.
  for (const std::int64_t expected : {-1, 1000}) {
    THash_SHA3_512 hash;
    hash.Init();
    TBackgroundDigest digest(hash, expected);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
      digest.Add(data.data() + at, piece);
      at += piece;
    }
    digest.Finish();
    EXPECT_EQ(digest.Added(), static_cast<std::int64_t>(total));
    EXPECT_EQ(DigestOf(hash), THash_SHA3_512().CalcBytes(data)) << expected;
  }
  // Nothing added at all.
  THash_SHA3_512 hash;
  hash.Init();
  TBackgroundDigest(hash).Finish();
  EXPECT_EQ(DigestOf(hash), THash_SHA3_512().CalcBytes(TBytes{}));
}

// Reads and writes through the stream reach the digest in order, and only what was moved.
TEST(BackgroundDigest, DigestStreamPassesOnWhatItMoves) {
  const TBytes data = RandomTestBytes(300000, 5);
  TMemoryStream source{TBytes(data)};
  TMemoryStream copy;
  THash_SHA256 readHash, writeHash;
  readHash.Init();
  writeHash.Init();
  {
    TBackgroundDigest readDigest(readHash), writeDigest(writeHash);
    TDigestStream reading(source, readDigest), writing(copy, writeDigest);
    TBytes chunk(70001);
    for (std::int64_t n; (n = reading.Read(chunk.data(), 70001)) > 0;)
      writing.WriteBuffer(chunk.data(), n);
    EXPECT_EQ(readDigest.Added(), 300000);
    EXPECT_EQ(writing.Position(), 300000);
    EXPECT_THROW(writing.Seek(0, TSeekOrigin::soBeginning), EAssertionFailed);
    readDigest.Finish();
    writeDigest.Finish();
  }
  EXPECT_EQ(copy.Bytes(), data);
  EXPECT_EQ(DigestOf(readHash), THash_SHA256().CalcBytes(data));
  EXPECT_EQ(DigestOf(writeHash), THash_SHA256().CalcBytes(data));
}

// A hash that fails once it has taken Limit bytes.
class TFailingHash : public THash_SHA256 {
 public:
  explicit TFailingHash(std::int64_t limit) : limit_(limit) {}
  void Calc(const void* data, std::int32_t size) override {
    taken_ += size;
    if (taken_ > limit_) throw EDECHashException("hash failed");
    THash_SHA256::Calc(data, size);
  }

 private:
  std::int64_t limit_;
  std::int64_t taken_ = 0;
};

// The thread's error reaches the caller through Add or Finish, whichever comes next; an
// abandoned digest ends its thread without waiting for more bytes.
TEST(BackgroundDigest, ErrorsOfTheThreadComeBackAndNothingHangs) {
  const TBytes piece(1 << 20, 0x5A);
  for (int limit : {0, 3 << 20}) {
    TFailingHash hash(limit);
    hash.Init();
    TBackgroundDigest digest(hash);
    const std::string error = Raised([&] {
                                for (int i = 0; i < 64; ++i) digest.Add(piece.data(), piece.size());
                                digest.Finish();
                              }).Message;
    EXPECT_EQ(error, "hash failed") << limit;
    // Asked again, it still has the thread's error to tell.
    EXPECT_EQ(Raised([&] { digest.Add(piece.data(), 1); }).Message, "hash failed") << limit;
    EXPECT_EQ(Raised([&] { digest.Finish(); }).Message, "hash failed") << limit;
  }
  {
    TFailingHash hash(1 << 30);
    hash.Init();
    TBackgroundDigest digest(hash);
    for (int i = 0; i < 10; ++i) digest.Add(piece.data(), piece.size());
  }
  // Failing once the last bytes are handed over: Finish raises it.
  TFailingHash hash(1 << 20);
  hash.Init();
  TBackgroundDigest digest(hash);
  digest.Add(piece.data(), piece.size());
  digest.Add(piece.data(), 10);
  EXPECT_EQ(Raised([&] { digest.Finish(); }).Message, "hash failed");
}

}  // namespace
