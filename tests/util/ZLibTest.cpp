/*
 * Runs the zlib compressors and the decompressor on files in a scratch folder: round trips,
 * damaged input, progress reports, and the parallel compressor held against the single-threaded
 * one. Python's zlib module decodes some of the output, so a mistake shared by compressor and
 * decompressor cannot hide; those tests need python3 and a shell. Expected streams are mostly made
 * afresh by the single-threaded compressor, not stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Stream.h"
#include "support/TestSupport.h"
#include "util/MorvexZLib.h"

namespace fs = std::filesystem;

namespace {

class ZLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("morvex_zlib_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const TBytes& data) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next call reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), data.size());
  }
  fs::path dir_;
};

TEST_F(ZLibTest, EmptyInputGivesTheEightByteStream) {
  Write(Path("empty"), {});
  ZLib_Compress(Path("empty"), Path("z"), {});
  // No input still makes a complete stream, so the decompressor can tell an empty original from a
  // missing one.
  EXPECT_EQ(ReadFileBytes(Path("z")), (TBytes{0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  Zlib_Decompress(Path("z"), Path("back"), {});
  EXPECT_TRUE(ReadFileBytes(Path("back")).empty());
}

TEST_F(ZLibTest, ThreeMiBRoundTripWithAndWithoutProgress) {
  TBytes data = RandomTestBytes(3 * 1048576, 7);
  for (std::size_t i = 0; i < data.size(); i += 3) data[i] = 'a';  // compressible, not trivially
  Write(Path("in"), data);
  std::vector<std::pair<std::int64_t, TMvProgressState>> reports;
  ZLib_Compress(
      Path("in"), Path("z1"),
      [&](std::int64_t size, std::int64_t pos, const std::string& task, TMvProgressState state) {
        EXPECT_EQ(task, "ZLib compress");
        EXPECT_EQ(size, static_cast<std::int64_t>(data.size()));
        reports.emplace_back(pos, state);
      });
  // Processing is reported with the position before each 1 MiB piece, so 3 MiB give 0, 1048576 and
  // 2097152; the full size comes only with Finished.
  const std::vector<std::pair<std::int64_t, TMvProgressState>> expected{
      {0, TMvProgressState::Started},
      {0, TMvProgressState::Processing},
      {1048576, TMvProgressState::Processing},
      {2097152, TMvProgressState::Processing},
      {3 * 1048576, TMvProgressState::Finished}};
  EXPECT_EQ(reports, expected);
  ZLib_Compress(Path("in"), Path("z2"), {});
  EXPECT_EQ(ReadFileBytes(Path("z1")), ReadFileBytes(Path("z2")));
  Zlib_Decompress(Path("z1"), Path("back"), {});
  EXPECT_EQ(ReadFileBytes(Path("back")), data);
}

TEST_F(ZLibTest, OutputIsReadableByAnIndependentZlib) {
  const TBytes data = RandomTestBytes(100000, 3);
  Write(Path("in"), data);
  ZLib_Compress(Path("in"), Path("z"), {});
  // The path is pasted into a Python literal inside a shell command, so it must hold no quotes or
  // spaces.
  const std::string command =
      "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open('" + Path("z") +
      "','rb').read()))\" > " + Path("py");
  // The shell creates the output file even when Python fails, so the exit status is checked before
  // the content.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(Path("py")), data);
}

TEST_F(ZLibTest, DamagedOrTruncatedStreamRaises) {
  Write(Path("in"), RandomTestBytes(5000, 1));
  ZLib_Compress(Path("in"), Path("z"), {});
  TBytes z = ReadFileBytes(Path("z"));
  TBytes damaged = z;
  // Flipping all the bits changes the byte whatever it was; a fixed value might happen to equal
  // it.
  damaged[damaged.size() / 2] ^= 0xFF;
  damaged[damaged.size() - 1] ^= 0xFF;  // the Adler-32 catches what the deflate data doesn't
  Write(Path("damaged"), damaged);
  EXPECT_THROW(Zlib_Decompress(Path("damaged"), Path("out"), {}), EZLibError);
  // Nothing in this half is wrong, it just stops early, and that alone must raise.
  Write(Path("short"), TBytes(z.begin(), z.begin() + z.size() / 2));
  EXPECT_THROW(Zlib_Decompress(Path("short"), Path("out"), {}), EZLibError);
  // A zlib header read as a 16-bit number must be a multiple of 31; "he" is 26725, which leaves 3.
  Write(Path("foreign"), TBytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_THROW(Zlib_Decompress(Path("foreign"), Path("out"), {}), EZLibError);
}

// Prose-like data: words of a small vocabulary drawn with falling frequencies, so the
// compressor finds what it finds in text (long matches are rare, short ones common).
TBytes TextLike(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> words;
  for (int i = 0; i < 4000; ++i) {
    std::string word;
    // Words 0 to 200 get 1 to 3 letters, later ones 1 to 8, so the frequent words are short.
    const int length =
        1 + static_cast<int>(rng() % 3) + (i > 200 ? static_cast<int>(rng() % 6) : 0);
    for (int c = 0; c < length; ++c) word += static_cast<char>('a' + rng() % 26);
    words.push_back(word);
  }
  // Ranks average 249, which favours the early words. The standard leaves this distribution's
  // algorithm to the library, so the text may differ between platforms, though not between runs.
  std::geometric_distribution<std::size_t> rank(0.004);
  TBytes text;
  while (text.size() < size) {
    // The remainder brings the rare rank of 4000 or more back into the vocabulary.
    const std::string& word = words[rank(rng) % words.size()];
    text.insert(text.end(), word.begin(), word.end());
    text.push_back(rng() % 12 == 0 ? '\n' : ' ');
  }
  // The loop may overshoot by part of a word and its separator; the cases below need exact sizes
  // to land on or beside block borders.
  text.resize(size);
  return text;
}

TBytes DecompressedByPython(const std::string& zfile, const std::string& outFile) {
  const std::string command =
      "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open('" + zfile +
      "','rb').read()))\" > " + outFile;
  // ASSERT_EQ cannot be used in a function that returns a value; after a failure the caller's
  // comparison still runs.
  EXPECT_EQ(std::system(command.c_str()), 0);
  return ReadFileBytes(outFile);
}

// Up to one block the parallel stream is the single-threaded one byte for byte; beyond, it
// is the same whatever the number of threads, an independent zlib decodes it, and it is
// hardly larger than the single-threaded stream.
TEST_F(ZLibTest, ParallelStreamIsDeterministicValidAndAsSmall) {
  // With blocks of 524288 bytes, 1 MiB less 100 is one full block and one 100 bytes short, 5 MiB
  // and 1234 is ten blocks and a piece, and 3 MiB and 10 leaves a last block of 10 bytes.
  const struct {
    const char* Name;
    TBytes Data;
  } cases[] = {
      {"empty", {}},
      {"one block", TextLike(524288, 1)},
      // By default, compressed by the calling thread alone.
      {"two blocks under 1 MiB", TextLike(1048576 - 100, 5)},
      {"blocks and a piece", TextLike(5 * 1048576 + 1234, 2)},
      {"random", RandomTestBytes(2 * 1048576 + 7, 3)},
      {"short last block", TextLike(3 * 1048576 + 10, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Write(Path("in"), c.Data);
    ZLib_Compress(Path("in"), Path("single"), {});
    const TBytes single = ReadFileBytes(Path("single"));
    TBytes first;
    // 1 has to come first: its stream is the reference for the other thread counts.
    for (unsigned threads : {1u, 2u, 5u, 0u}) {
      ZLib_CompressParallel(Path("in"), Path("parallel"), {}, threads);
      const TBytes parallel = ReadFileBytes(Path("parallel"));
      if (threads == 1) first = parallel;
      EXPECT_EQ(parallel, first) << threads << " threads";
    }
    if (c.Data.size() <= 524288) {
      EXPECT_EQ(first, single);
    }
    // Half a percent is about 10 KiB on the 2 MiB random case, but nothing on the empty one, where
    // 8 bytes allow 8.04.
    EXPECT_LE(static_cast<double>(first.size()), static_cast<double>(single.size()) * 1.005);
    EXPECT_EQ(DecompressedByPython(Path("parallel"), Path("py")), c.Data);
    Zlib_Decompress(Path("parallel"), Path("back"), {});
    EXPECT_EQ(ReadFileBytes(Path("back")), c.Data);
  }
}

TEST_F(ZLibTest, ParallelReportsAsTheSingleThreadedCompressor) {
  Write(Path("in"), TextLike(3 * 1048576 + 5, 9));
  using TReports =
      std::vector<std::tuple<std::int64_t, std::int64_t, std::string, TMvProgressState>>;
  auto recorder = [](TReports& reports) {
    // The vector has no lock, so this relies on reports never arriving from two threads at once.
    return [&reports](std::int64_t size, std::int64_t pos, const std::string& task,
                      TMvProgressState state) { reports.emplace_back(size, pos, task, state); };
  };
  TReports single, parallel;
  ZLib_Compress(Path("in"), Path("z1"), recorder(single));
  ZLib_CompressParallel(Path("in"), Path("z2"), recorder(parallel), 3);
  EXPECT_EQ(parallel, single);
  // Started, Processing at 0, 1, 2 and 3 MiB, the last for the 5 extra bytes, then Finished.
  EXPECT_EQ(parallel.size(), 6u);
}

TEST_F(ZLibTest, ParallelPassesOnReadErrors) {
  // The stream announces more bytes than it holds.
  TMemoryStream source(TextLike(2 * 1048576, 5));
  std::size_t written = 0;
  // The source runs dry at 2 of the 4 MiB promised. An exception that escapes a thread's function
  // ends the process, so the error has to reach the caller with its type intact, even with 4
  // threads.
  EXPECT_THROW(
      ZLib_CompressParallel(
          source, 4 * 1048576, [&](const std::uint8_t*, std::size_t n) { written += n; }, {}, 4),
      EReadError);
}

}  // namespace
