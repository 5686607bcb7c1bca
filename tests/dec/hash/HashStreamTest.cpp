// Stream and file hashing: sections, progress reports and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "RecordingHash.h"
#include "dec/core/DECStreamChunk.h"
#include "dec/hash/DECHash.h"
#include "platform/Stream.h"
#include "support/OpenSSLOracle.h"
#include "support/Raised.h"
#include "support/TestSupport.h"

namespace {

using TReport = std::tuple<std::int64_t, std::int64_t, TDECProgressState>;
constexpr auto kStarted = TDECProgressState::Started;
constexpr auto kProcessing = TDECProgressState::Processing;
constexpr auto kFinished = TDECProgressState::Finished;

struct TProgressLog {
  std::vector<TReport> reports;
  TDECProgressEvent Event() {
    // The callback captures this, so the log must outlive the calculation that uses it. Each
    // report is kept as end, position, state, in the order received.
    return [this](std::int64_t end, std::int64_t pos, TDECProgressState state) {
      reports.emplace_back(end, pos, state);
    };
  }
};

class HashStream : public ::testing::Test {
 protected:
  // The chunk size is a global that tests here change, so it is reset after each one, even after a
  // failed assertion.
  void TearDown() override { StreamChunkSize = DefaultStreamChunkSize; }
};

TEST_F(HashStream, RestOfStreamFromItsPosition) {
  const TBytes data = RandomTestBytes(1000, 5);
  TMemoryStream stream(data);
  stream.SetPosition(100);
  THash_SHA256 sha;
  TProgressLog log;
  TBytes result;
  // A size of -1 means from the current position to the end, here 900 bytes. The reports use
  // stream positions, so the end is 100 + 900 = 1000. One chunk holds it all, which gives a single
  // Processing report.
  sha.CalcStream(&stream, -1, result, log.Event());
  EXPECT_EQ(ToHex(result), ToHex(OpenSSLDigest("SHA256", TByteView(data).subspan(100))));
  EXPECT_EQ(stream.Position(), 1000);
  EXPECT_EQ(log.reports,
            (std::vector<TReport>{
                {1000, 0, kStarted}, {1000, 1000, kProcessing}, {1000, 1000, kFinished}}));
}

TEST_F(HashStream, EmptySectionHashesTheEmptyMessage) {
  TMemoryStream stream(TBytes(50, 1));
  stream.SetPosition(20);
  THash_SHA256 sha;
  TProgressLog log;
  TBytes result;
  sha.CalcStream(&stream, 0, result, log.Event());
  EXPECT_EQ(ToHex(result), ToHex(OpenSSLDigest("SHA256", {})));
  // The end is the start position plus the size, 20 + 0. No chunk is read, so no Processing report
  // comes between the other two.
  EXPECT_EQ(log.reports, (std::vector<TReport>{{20, 0, kStarted}, {20, 20, kFinished}}));
}

TEST_F(HashStream, ChunksAreWholeBlocks) {
  const TBytes data = RandomTestBytes(20000, 6);
  TRecordingHash hash;  // 136-byte blocks: 8192 rounds up to 61 blocks
  // 8192 / 136 is just over 60, so a chunk is 61 * 136 = 8296 bytes. Two chunks reach 16592 and
  // the last brings the remaining 3408. A chunk size of 0 must give the same reports.
  for (std::int32_t chunkSize : {8192, 0}) {
    StreamChunkSize = chunkSize;
    TMemoryStream stream(data);
    TProgressLog log;
    TBytes result;
    hash.CalcStream(&stream, -1, result, log.Event());
    EXPECT_EQ(log.reports, (std::vector<TReport>{{20000, 0, kStarted},
                                                 {20000, 8296, kProcessing},
                                                 {20000, 16592, kProcessing},
                                                 {20000, 20000, kProcessing},
                                                 {20000, 20000, kFinished}}));
    // In the second round this shows that the 0 was replaced by the default in the global itself.
    EXPECT_EQ(StreamChunkSize, 8192);
  }
}

TEST_F(HashStream, ShortStreamRaisesAndStillFinishes) {
  TMemoryStream stream(TBytes(1000, 2));
  THash_SHA256 sha;
  TProgressLog log;
  TBytes result;
  StreamChunkSize = 512;
  EXPECT_THROW(sha.CalcStream(&stream, 2000, result, log.Event()), EReadError);
  ASSERT_FALSE(log.reports.empty());
  EXPECT_EQ(log.reports.front(), TReport(2000, 0, kStarted));
  // Finished is reported even when reading fails, and it carries the planned end of 2000 although
  // the stream holds 1000 bytes.
  EXPECT_EQ(log.reports.back(), TReport(2000, 2000, kFinished));
  EXPECT_TRUE(result.empty());
}

TEST_F(HashStream, MissingStreamAndUninitialisedSection) {
  THash_SHA256 sha;
  TBytes result;
  ExpectError<EAssertionFailed>([&] { sha.CalcStream(nullptr, 10, result); },
                                "Stream to calculate hash on is not assigned");
  TMemoryStream stream(TBytes(10, 0));
  TProgressLog log;
  // This form continues a calculation the caller has begun and does not call Init itself. Without
  // Init it raises, yet the Finished report still arrives.
  EXPECT_THROW(sha.CalcStream(&stream, 10, log.Event(), true), EDivByZero);
  EXPECT_EQ(log.reports.back(), TReport(10, 10, kFinished));
}

TEST_F(HashStream, SectionsJoinCallerData) {
  const TBytes data = RandomTestBytes(3000, 7);
  TMemoryStream stream(data);
  stream.SetPosition(1000);
  THash_SHA512 sha;
  sha.Init();
  sha.Calc(data.data(), 1000);
  // Passing false leaves the hash open for more data. The stream supplies bytes 1000 to 2499
  // between the two Calc calls, so the digest covers all 3000 bytes in order.
  sha.CalcStream(&stream, 1500, {}, false);
  sha.Calc(data.data() + 2500, 500);
  sha.Done();
  EXPECT_EQ(ToHex(sha.DigestAsBytes()), ToHex(OpenSSLDigest("SHA512", data)));

  // Finalizing takes the partial final byte from the stream.
  TRecordingHash bits;
  bits.SetFinalByteLength(5);
  stream.SetPosition(0);
  bits.Init();
  // Passing true finishes the hash after the section, so no Done call follows. Byte 299 becomes
  // the padding byte, and the other 299 split into two transformed blocks of 136 and 27 pending
  // bytes.
  bits.CalcStream(&stream, 300, {}, true);
  EXPECT_EQ(bits.finishes, 1);
  EXPECT_EQ(bits.finalPaddingByte, data[299]);
  EXPECT_EQ(bits.transformed.size() + bits.pending.size(), 299u);
}

TEST_F(HashStream, FileAndFormattedForms) {
  const TBytes data = RandomTestBytes(70000, 8);
  // The random seed and a local address in the name make a clash between test runs unlikely.
  const auto path =
      std::filesystem::temp_directory_path() /
      ("morvex_hash_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<std::uintptr_t>(&data)));
  {
    // The inner scope closes the file, which flushes it before it is hashed.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
  }
  THash_SHA1 sha;
  TBytes result;
  TProgressLog log;
  sha.CalcFile(path.string(), result, log.Event());
  const std::string expected = ToHex(OpenSSLDigest("SHA1", data));
  EXPECT_EQ(ToHex(result), expected);
  // 8192 is a multiple of SHA-1's 64-byte block and needs no rounding. Eight full chunks cover
  // 65536 bytes and a ninth the rest, with Started and Finished on top.
  EXPECT_EQ(log.reports.size(), 2u + 9u);  // 70000 bytes in 8192-byte chunks
  EXPECT_EQ(ToHex(AsView(sha.CalcFile(path.string(), nullptr))), expected);
  TMemoryStream stream(data);
  // A null format returns the raw digest bytes. The explicit type selects the overload that takes
  // a format.
  EXPECT_EQ(ToHex(AsView(sha.CalcStream(&stream, -1, TDECFormatClass{nullptr}))), expected);
  std::filesystem::remove(path);
  EXPECT_THROW(sha.CalcFile(path.string(), result), EFOpenError);
}

}  // namespace
