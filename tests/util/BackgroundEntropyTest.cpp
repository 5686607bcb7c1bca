#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/Exceptions.h"
#include "util/MorvexBackgroundEntropy.h"
#include "util/MorvexFileAnalysis.h"

namespace fs = std::filesystem;

namespace {

using TReports = std::vector<std::tuple<std::int64_t, std::int64_t, std::string, TMvProgressState>>;

std::string TempFile(const std::string& name, const std::string& content) {
  const fs::path path =
      fs::temp_directory_path() / ("morvex_be_" + std::to_string(::getpid()) + name);
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

TMvProgressEvent Recorder(TReports& reports) {
  return [&](std::int64_t size, std::int64_t pos, const std::string& task, TMvProgressState state) {
    reports.emplace_back(size, pos, task, state);
  };
}

// The same value and the same reports as the test on the caller's thread, however the
// caller asks for them in between.
TEST(BackgroundEntropy, ResultAndReportsAsTheSequentialTest) {
  std::string content(3 * 1048576 + 5000, 0);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7919) % 251);
  for (const std::string& c : {std::string(), std::string(100, 'x'), content}) {
    const std::string file = TempFile("r", c);
    TReports sequential, background;
    const long double expected = ShannonEntropy(file, Recorder(sequential));
    const auto size = static_cast<std::int64_t>(c.size());
    TBackgroundEntropy entropy(file, size, Recorder(background));
    entropy.ReportUntilCounted(size / 3);
    EXPECT_EQ(entropy.Result(), expected) << c.size();
    EXPECT_EQ(background, sequential) << c.size();
    fs::remove(file);
  }
}

// Asking for every byte waits for the end of the count, not just for its last chunk: the
// writer takes that answer as its cue to decide. The window between the two is short, so
// it is asked many times.
TEST(BackgroundEntropy, AskingForEveryByteWaitsForTheEnd) {
  const std::string file = TempFile("e", std::string(3 * 4096, 'e'));
  for (int i = 0; i < 500; ++i) {
    TBackgroundEntropy entropy(file, 3 * 4096, {});
    ASSERT_TRUE(entropy.ReportUntilCounted(3 * 4096)) << "round " << i;
  }
  fs::remove(file);
}

// A file shorter than the size it had when the caller opened it fails with the stream read
// error; an entropy test nobody waits for ends with its owner.
TEST(BackgroundEntropy, ShrunkenFileFailsAndAnAbandonedTestEnds) {
  const std::string file = TempFile("s", std::string(2 * 1048576, 'a'));
  {
    TBackgroundEntropy entropy(file, 3 * 1048576, {});
    EXPECT_THROW(entropy.Result(), EReadError);
  }
  { TBackgroundEntropy abandoned(file, 2 * 1048576, {}); }
  fs::remove(file);
}

}  // namespace
