// The SHA-256 pool generator against a reference written from its definition.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "dec/core/DECRandom.h"
#include "support/OpenSSLOracle.h"
#include "support/TestSupport.h"

namespace {

// Pool of 128 bytes; each byte hashes LE32(counter) || pool, folds D[0] back, yields D[1].
struct TReferenceGenerator {
  // All-zero start matters: seeding XORs into this array, so leftover bytes would change the
  // stream.
  std::uint8_t pool[128] = {};
  std::uint32_t counter = 0;

  // Draw n hashes the pool as it stands, changes pool[n % 128] and then advances the counter. The
  // returned byte therefore comes from before its own fold, and the next draw sees the changed
  // pool.
  std::uint8_t Next() {
    TBytes message{static_cast<std::uint8_t>(counter), static_cast<std::uint8_t>(counter >> 8),
                   static_cast<std::uint8_t>(counter >> 16),
                   static_cast<std::uint8_t>(counter >> 24)};
    message.insert(message.end(), pool, pool + 128);
    const TBytes d = OpenSSLDigest("SHA256", message);
    pool[counter % 128] ^= d[0];
    ++counter;
    return d[1];
  }
  // Data longer than the pool wraps round. With 300 bytes, pool[0] becomes data[0] ^ data[128] ^
  // data[256], while positions from 44 on take two bytes each. Empty data leaves zeros, which the
  // mixing draws below still turn into a fixed stream.
  void Seed(const TBytes& data) {
    std::memset(pool, 0, sizeof pool);
    counter = 0;
    for (std::size_t i = 0; i < data.size(); ++i) pool[i % 128] ^= data[i];
    // 128 discarded draws fold one digest byte into each pool position once.
    for (int i = 0; i < 128; ++i) Next();
    counter = 0;
  }
};

TEST(Random, DataSeedingResetsToAKnownStream) {
  // The sizes cover no data, a partly covered pool, an exact fit and a wrap past the end.
  for (std::size_t seedSize : {0u, 5u, 128u, 300u}) {
    const TBytes seed = RandomTestBytes(seedSize, static_cast<std::uint32_t>(seedSize));
    TReferenceGenerator reference;
    reference.Seed(seed);
    TBytes expected(200);
    for (std::uint8_t& b : expected) b = reference.Next();
    // The second round seeds again after 200 bytes were drawn, so it fails if anything of the old
    // pool or counter survives.
    for (int round = 0; round < 2; ++round) {
      RandomSeed(seed.data(), static_cast<std::int32_t>(seed.size()));
      // Drawing 150 and then 50 bytes must equal 200 in one go: the stream may not depend on how
      // calls divide it.
      TBytes got = RandomBytes(150);
      const TBytes tail = RandomBytes(50);
      got.insert(got.end(), tail.begin(), tail.end());
      EXPECT_EQ(ToHex(got), ToHex(expected)) << "seed " << seedSize << " round " << round;
    }
  }
  EXPECT_TRUE(RandomBytes(0).empty());
}

TEST(Random, ClockSeedingIsNotReproducible) {
  const TBytes seed{9, 9, 9};
  RandomSeed(seed.data(), 3);
  // Both clock seedings follow the same data seed. If either left the pool untouched, it would
  // yield the seeded stream, and two such no-ops would compare equal.
  RandomSeed();
  const TBytes first = RandomBytes(32);
  RandomSeed(seed.data(), 3);
  RandomSeed(nullptr, -7);
  EXPECT_NE(RandomBytes(32), first);
}

// The hook lambda captures nothing, so it reports the size through a namespace-scope variable.
std::int32_t gSeenSeedSize = 0;

TEST(Random, HooksCarryEveryCall) {
  const TRandomBufferProc oldBuffer = DoRandomBuffer;
  const TRandomSeedProc oldSeed = DoRandomSeed;
  DoRandomBuffer = [](void* buffer, std::int32_t size) {
    for (std::int32_t i = 0; i < size; ++i)
      static_cast<std::uint8_t*>(buffer)[i] = static_cast<std::uint8_t>(i + 1);
  };
  DoRandomSeed = [](const void*, std::int32_t size) { gSeenSeedSize = size; };
  // The hook fills the bytes 1, 2, 3, 4, which read as a little-endian word give 0x04030201.
  EXPECT_EQ(RandomLong(), 0x04030201u);
  EXPECT_EQ(RandomBytes(3), (TBytes{1, 2, 3}));
  RandomSeed();
  EXPECT_EQ(gSeenSeedSize, -1);
  // The hooks are global, so leaving them replaced would feed later tests the counting bytes.
  DoRandomBuffer = oldBuffer;
  DoRandomSeed = oldSeed;
}

// A forked child starts with its parent's pool; seeded alike, the two would draw alike.
TEST(Random, AForkedChildDrawsOtherBytesThanItsParent) {
  const TBytes seed = RandomTestBytes(64, 3);
  RandomSeed(seed.data(), static_cast<std::int32_t>(seed.size()));
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const TBytes drawn = RandomBytes(32);
    // 32 bytes fit in a pipe's atomic write, so the parent can expect them from one read. The
    // child then leaves through _exit, which keeps it from running the remaining tests or the
    // parent's exit handlers.
    const bool sent = ::write(channel[1], drawn.data(), drawn.size()) == 32;
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  const TBytes parent = RandomBytes(32);
  TBytes fromChild(32);
  EXPECT_EQ(::read(channel[0], fromChild.data(), fromChild.size()), 32);
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(fromChild, parent);
  // The parent itself goes on as seeded.
  TReferenceGenerator reference;
  // Rebuilding the seeded stream shows that the fork changes the child's output and not the
  // parent's.
  reference.Seed(seed);
  TBytes expected(32);
  for (std::uint8_t& b : expected) b = reference.Next();
  EXPECT_EQ(parent, expected);
}

}  // namespace
