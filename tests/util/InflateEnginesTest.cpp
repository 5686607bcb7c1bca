/*
 * Compares the zlib and ISA-L inflate engines on good, damaged and truncated streams. Small
 * builders make the streams, InflatedBy feeds one to a chosen engine in pieces, and the resulting
 * TOutcome holds output and failure side by side. The fixture skips its tests where ISA-L is
 * absent, while the test of the engine choice runs everywhere.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>

#include "platform/Stream.h"
#include "support/Raised.h"
#include "support/TestSupport.h"
#include "util/MorvexIsalInflate.h"
#include "util/MorvexZLib.h"
#include "util/MorvexZLibInflate.h"

namespace {

// What one engine made of a stream: the bytes it wrote and its failure, if any.
struct TOutcome {
  TBytes Bytes;
  TRaised Failure;
};

// The piece size must not be zero, or the loop would never advance. An empty stream skips the loop
// and goes straight to Finish, so the end check is still exercised.
TOutcome InflatedBy(TInflateEngine engine, const TBytes& stream, std::size_t pieceSize,
                    std::int64_t maxOutput) {
  TOutcome outcome;
  TMemoryStream out;
  outcome.Failure = Raised([&] {
    TInflatingStream inflating(out, maxOutput, engine);
    for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
      const std::size_t n = std::min(pieceSize, stream.size() - at);
      inflating.WriteBuffer(stream.data() + at, static_cast<std::int64_t>(n));
    }
    inflating.Finish();
  });
  // Read outside the guarded action, so the bytes written before a failure are kept as well.
  outcome.Bytes = out.Bytes();
  return outcome;
}

TBytes Deflated(const TBytes& data, int level, int strategy) {
  z_stream z{};
  // Window bits of 15 select the zlib wrapper with a 32 KiB window, and 8 is zlib's default memory
  // level.
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
  // With a buffer of deflateBound's size, a single call with Z_FINISH completes the stream.
  TBytes out(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TBytes ParallelDeflated(const TBytes& data) {
  TMemoryStream source(data);
  TBytes out;
  // The pieces arrive through a callback and are joined in the order it is called.
  ZLib_CompressParallel(
      source, static_cast<std::int64_t>(data.size()),
      [&](const std::uint8_t* piece, std::size_t n) { out.insert(out.end(), piece, piece + n); },
      {}, 3);
  return out;
}

TBytes Text(std::size_t size) {
  TBytes text = RandomTestBytes(size, 11);
  // Only the letters a to g occur, so the data compresses well; the fixed seed keeps it the same
  // in each run.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<std::uint8_t>('a' + text[i] % 7);
  return text;
}

// Takes its bytes by value, so the stream it is given stays intact for the other cases.
TBytes With(TBytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TBytes Joined(TBytes bytes, const TBytes& tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TBytes Cut(const TBytes& bytes, std::size_t dropped) {
  return TBytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(dropped));
}

class InflateEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!IsalInflateAvailable()) GTEST_SKIP() << "libisal.so.2 is not installed here";
  }
};

// Every stream through both engines, whole and in awkward pieces: the same bytes, or the
// same failure. Where zlib names a fault inside the deflate data more finely than ISA-L
// can, only the refusal itself must agree.
TEST_F(InflateEngines, GiveTheSameBytesAndTheSameFailures) {
  const TBytes text = Text(1048576 + 77);
  const TBytes dynamic = Deflated(text, 9, Z_DEFAULT_STRATEGY);
  // Z_FIXED rules out dynamic Huffman codes, so this stream covers the fixed tables.
  const TBytes small = Deflated(Text(300), 9, Z_FIXED);
  // Level 0 only stores, and a stored block holds at most 65535 bytes, so 70000 bytes need more
  // than one block.
  const TBytes stored = Deflated(RandomTestBytes(70000, 5), 0, Z_DEFAULT_STRATEGY);
  const TBytes parallel = ParallelDeflated(text);
  // MaxOutput bounds the inflated size, with -1 for no bound; the cases at the exact size and one
  // byte below it test both sides of the limit. SameWords is false where only the exception type
  // has to agree.
  const struct {
    const char* Name;
    TBytes Stream;
    std::int64_t MaxOutput = -1;
    bool SameWords = true;
  } cases[] = {
      {"empty input", {}},
      {"empty data", {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {"stored blocks", stored},
      {"fixed block", small},
      {"dynamic blocks", dynamic},
      {"sync-flushed blocks of the parallel writer", parallel},
      {"header check", With(dynamic, 1, 0xDB)},
      {"compression method", {0x77, 0x85, 0x03, 0x00}},
      {"window size", {0x88, 0x98, 0x03, 0x00}},
      {"dictionary", {0x78, 0xBB, 0x01, 0x02, 0x03, 0x04, 0x03, 0x00}},
      {"dictionary id cut short", {0x78, 0xBB, 0x01, 0x02, 0x03}},
      {"header alone", {0x78, 0xDA}},
      {"distance too far back", {0x78, 0x9C, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {"damaged data", With(dynamic, dynamic.size() / 2, dynamic[dynamic.size() / 2] ^ 0x5A), -1,
       false},
      {"damaged block header", With(dynamic, 3, dynamic[3] ^ 0x10), -1, false},
      {"block type 3", {0x78, 0x9C, 0x07, 0x00}, -1, false},
      {"stored lengths", {0x78, 0x9C, 0x01, 0x05, 0x00, 0x00, 0x00}, -1, false},
      {"damaged check", With(parallel, parallel.size() - 1, parallel.back() ^ 1)},
      {"stored data damaged", With(stored, 40000, stored[40000] ^ 1)},
      {"cut in the data", Cut(dynamic, dynamic.size() / 2)},
      {"cut in the check", Cut(parallel, 1)},
      {"bytes after the end", Joined(parallel, {0x78, 0xDA, 0xFF, 0x00, 0x42})},
      {"bytes after a small stream", Joined(small, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06})},
      {"exactly the stored size", dynamic, static_cast<std::int64_t>(text.size())},
      {"beyond the stored size", parallel, static_cast<std::int64_t>(text.size()) - 1},
      {"empty data, nothing stored", {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, 0},
  };
  for (const auto& c : cases) {
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{8192}, c.Stream.size()}) {
      // Feeding single bytes is kept to streams of up to 100000 bytes, to bound the running time.
      if (pieceSize == 1 && c.Stream.size() > 100000) continue;
      SCOPED_TRACE(std::string(c.Name) + ", pieces of " + std::to_string(pieceSize));
      // The empty input has a whole size of 0, so the step is raised to 1.
      const std::size_t piece = std::max<std::size_t>(pieceSize, 1);
      const TOutcome zlib = InflatedBy(TInflateEngine::ZLib, c.Stream, piece, c.MaxOutput);
      const TOutcome isal = InflatedBy(TInflateEngine::Isal, c.Stream, piece, c.MaxOutput);
      // The type is compared for each case, and two empty types mean that both engines succeeded.
      EXPECT_EQ(isal.Failure.Type, zlib.Failure.Type) << zlib.Failure << " / " << isal.Failure;
      if (c.SameWords) {
        EXPECT_EQ(isal.Failure, zlib.Failure);
      }
      // Output is compared only after success; how far an engine wrote before it failed is not
      // part of the agreement.
      if (zlib.Failure.Type.empty()) {
        EXPECT_EQ(isal.Bytes, zlib.Bytes);
      }
    }
  }
}

// The failures the wrapper can have, in zlib's own words, whichever engine reads it.
TEST_F(InflateEngines, NameWrapperFaultsInZlibsWords) {
  // The first two bytes, read as a big-endian number, must be a multiple of 31. 0x78DB is not, but
  // 0x7785 = 31 * 987, 0x8898 = 31 * 1128 and 0x78BB = 31 * 997 are, so those three get past that
  // check and reach their own fault: method 7 instead of 8, a window of 2^16, and the dictionary
  // bit. In the last two, 03 00 is an empty final block, whose correct checksum is 00 00 00 01.
  const struct {
    TBytes Stream;
    const char* Message;
  } cases[] = {
      {{0x78, 0xDB, 0x03, 0x00}, "incorrect header check"},
      {{0x77, 0x85, 0x03, 0x00}, "unknown compression method"},
      {{0x88, 0x98, 0x03, 0x00}, "invalid window size"},
      {{0x78, 0xBB, 0x01, 0x02, 0x03, 0x04}, "need dictionary"},
      {{0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02}, "incorrect data check"},
      {{0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00}, "unexpected end of the compressed data"},
  };
  for (const auto& c : cases) {
    for (const TInflateEngine engine : {TInflateEngine::ZLib, TInflateEngine::Isal}) {
      // The whole stream goes in as one piece without an output limit, so only the wrapper can
      // cause the failure.
      EXPECT_EQ(InflatedBy(engine, c.Stream, c.Stream.size(), -1).Failure.Message, c.Message);
    }
  }
}

// Small streams never load the library; large ones use it where it is there.
TEST(InflateEngine, IsChosenByTheCompressedSize) {
  EXPECT_EQ(InflateEngineFor(0), TInflateEngine::ZLib);
  EXPECT_EQ(InflateEngineFor(kIsalInflateThreshold - 1), TInflateEngine::ZLib);
  // The expectation follows the machine: without the library, large streams must fall back to
  // zlib.
  const TInflateEngine large = IsalInflateAvailable() ? TInflateEngine::Isal : TInflateEngine::ZLib;
  // The threshold itself already counts as large; one byte less does not.
  EXPECT_EQ(InflateEngineFor(kIsalInflateThreshold), large);
  // A size of -1 is treated like a large stream, not like a small one.
  EXPECT_EQ(InflateEngineFor(-1), large);
}

}  // namespace
