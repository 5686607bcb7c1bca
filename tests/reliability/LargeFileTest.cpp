// A file beyond 4 GiB through the built executables: sub-format 5 stores, reads and reports
// 64-bit sizes and positions; sub-format 0, whose length field has 32 bits, refuses it.
// Slow (4 GiB through AES and SHA3-512 twice): runs only with MORVEX_LARGE_TESTS=1, as the
// ctest test "LargeFiles" (label "large").

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t k4GiB = std::int64_t{1} << 32;
constexpr std::int64_t kInputSize = k4GiB + 1000;
constexpr std::int64_t kContainerOverhead = 207;  // sub-format 5 defaults, uncompressed
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

std::uint64_t FreeBytes(const std::string& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::uint64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (meminfo >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return 0;
}

// /dev/shm when it (and the memory behind it) has room for the container and the
// decrypted copy; otherwise the disk of the build folder; empty when neither has.
std::string RoomyFolder() {
  const std::uint64_t needed = 10 * kGiB;
  if (FreeBytes("/dev/shm") >= needed && AvailableMemory() >= needed + 4 * kGiB) return "/dev/shm";
  const std::string build = fs::path(MORVEX_CLI_PATH).parent_path().string();
  if (FreeBytes(build) >= needed) return build;
  return "";
}

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& base) : path_(base + "/morvex-large-XXXXXX") {
    if (::mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~TScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// SHA-256 of a file, read in pieces.
std::string StreamingSha256(const std::string& path) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + path;
  std::vector<std::uint8_t> piece(1 << 20);
  for (ssize_t got; (got = ::read(fd, piece.data(), piece.size())) > 0;)
    EVP_DigestUpdate(ctx.get(), piece.data(), static_cast<std::size_t>(got));
  ::close(fd);
  std::uint8_t digest[32];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &length);
  return ToHex(TByteView(digest, length));
}

// A sparse file of 4 GiB + 1000 bytes with random data at the start and across the 4 GiB
// boundary, where a position kept in 32 bits would wrap.
void MakeSparseInput(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kInputSize), 0);
  const TBytes start = RandomTestBytes(1000, 1), boundary = RandomTestBytes(1000, 2);
  ASSERT_EQ(::pwrite(fd, start.data(), start.size(), 0), 1000);
  ASSERT_EQ(::pwrite(fd, boundary.data(), boundary.size(), k4GiB - 500), 1000);
  ::close(fd);
}

struct TTaskReports {
  std::vector<std::int64_t> Positions;  // every report, in order
  std::vector<std::int64_t> Sizes;
  std::string LastState;
};

// morvex-kit encrypt --progress: "<task>: <State> <pos>/<size>" per report.
std::map<std::string, TTaskReports> KitReports(const std::string& err) {
  std::map<std::string, TTaskReports> tasks;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    const std::size_t space = line.rfind(' ');
    const std::size_t slash = line.rfind('/');
    if (colon == std::string::npos || space <= colon || slash < space) continue;
    TTaskReports& task = tasks[line.substr(0, colon)];
    task.LastState = line.substr(colon + 2, space - colon - 2);
    task.Positions.push_back(std::stoll(line.substr(space + 1, slash - space - 1)));
    task.Sizes.push_back(std::stoll(line.substr(slash + 1)));
  }
  return tasks;
}

// The console's progress of Task ("\r 12.34% ... Task"): the percentages in order, and
// whether the last one ended the step (" = Done").
struct TConsoleProgress {
  std::vector<double> Percents;
  bool Done = false;
};

TConsoleProgress ConsoleProgressOf(const std::string& out, const std::string& task) {
  TConsoleProgress progress;
  const std::string mark = "% ... " + task;
  for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    std::string number = out.substr(at - 6, 6);
    for (char& c : number)
      if (c == ',') c = '.';
    progress.Percents.push_back(std::stod(number));
    progress.Done = out.compare(at + mark.size(), 7, " = Done") == 0;
  }
  return progress;
}

std::string Tail(const std::string& text) {
  return text.size() <= 2000 ? text : text.substr(text.size() - 2000);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(LargeFiles, SubFormat5BeyondFourGiBAndSubFormat0Refuses) {
  const char* enabled = std::getenv("MORVEX_LARGE_TESTS");
  if (enabled == nullptr || std::string(enabled) != "1")
    GTEST_SKIP() << "set MORVEX_LARGE_TESTS=1 to run the 4 GiB test";
  const std::string base = RoomyFolder();
  if (base.empty()) GTEST_SKIP() << "neither /dev/shm nor the build folder has 10 GiB free";
  const TScratchFolder folder(base);
  ASSERT_FALSE(folder.Path().empty());
  std::cout << "[ INFO     ] working in " << folder.Path() << "\n";
  const std::string input = folder.File("big.bin");
  MakeSparseInput(input);

  // Sub-format 0 has a 32-bit length field: refused before anything is written.
  const TRunResult refused = RunProgram(
      MORVEX_KIT_PATH, {"encrypt", input, folder.File("big.mv0"), "pw", "--version", "0"});
  EXPECT_EQ(refused.ExitStatus, 1);
  EXPECT_NE((refused.Out + refused.Err)
                .find("Files of 4 GiB or more cannot be stored in format version 0"),
            std::string::npos)
      << refused.Out << refused.Err;
  EXPECT_FALSE(fs::exists(folder.File("big.mv0")));

  // Sub-format 5, uncompressed so the ciphertext itself passes 4 GiB.
  auto start = std::chrono::steady_clock::now();
  const TRunResult encrypted =
      RunProgram(MORVEX_KIT_PATH, {"encrypt", input, folder.File("big.mvx"), "pw", "--version", "5",
                                   "--compress", "No", "--progress"});
  std::cout << "[ INFO     ] encryption of 4 GiB + 1000 bytes: " << Seconds(start) << " s\n";
  ASSERT_EQ(encrypted.ExitStatus, 0) << encrypted.Out << Tail(encrypted.Err);
  EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(folder.File("big.mvx"))),
            kInputSize + kContainerOverhead);
  const auto reports = KitReports(encrypted.Err);
  ASSERT_TRUE(reports.contains("Encode stream"));
  const TTaskReports& encode = reports.at("Encode stream");
  EXPECT_EQ(encode.LastState, "Finished");
  EXPECT_GT(encode.Positions.size(), static_cast<std::size_t>(k4GiB / 8192));
  bool monotone = true, everySizeRight = true, beyond4GiB = false;
  for (std::size_t i = 0; i < encode.Positions.size(); ++i) {
    monotone &= i == 0 || encode.Positions[i] >= encode.Positions[i - 1];
    everySizeRight &= encode.Sizes[i] == kInputSize;
    beyond4GiB |= encode.Positions[i] > k4GiB;
  }
  EXPECT_TRUE(monotone);
  EXPECT_TRUE(everySizeRight);
  EXPECT_TRUE(beyond4GiB);
  EXPECT_EQ(encode.Positions.back(), kInputSize);
  ASSERT_TRUE(reports.contains("Calc HMAC"));
  EXPECT_EQ(reports.at("Calc HMAC").Positions.back(), kInputSize + kContainerOverhead - 64);

  // Back through the tool itself.
  start = std::chrono::steady_clock::now();
  const TRunResult decrypted = RunProgram(
      MORVEX_CLI_PATH, {"MV50_DeCrypt", folder.File("big.mvx"), folder.File("big.out"), "pw"});
  std::cout << "[ INFO     ] decryption: " << Seconds(start) << " s\n";
  ASSERT_EQ(decrypted.ExitStatus, 0) << Tail(decrypted.Out);
  // The container is read once: the decryption runs along with the HMAC, whose reports
  // come per chunk of 8 KiB; the decryption reports itself complete once the HMAC is proved.
  for (const char* task : {"Verify HMAC", "Decode stream"}) {
    const TConsoleProgress progress = ConsoleProgressOf(decrypted.Out, task);
    if (std::string(task) == "Verify HMAC") {
      EXPECT_GT(progress.Percents.size(), static_cast<std::size_t>(k4GiB / 8400)) << task;
    }
    bool rising = true;
    for (std::size_t i = 1; i < progress.Percents.size(); ++i)
      rising &= progress.Percents[i] >= progress.Percents[i - 1];
    EXPECT_TRUE(rising) << task;
    EXPECT_TRUE(progress.Done) << task;
    EXPECT_EQ(progress.Percents.back(), 100.0) << task;
  }

  start = std::chrono::steady_clock::now();
  EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(folder.File("big.out"))), kInputSize);
  EXPECT_EQ(StreamingSha256(folder.File("big.out")), StreamingSha256(input));
  std::cout << "[ INFO     ] comparison by SHA-256: " << Seconds(start) << " s\n";
}

}  // namespace
