// Several processes writing into one folder at once: their temporary files never meet, every
// run succeeds, and every result decrypts.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "reliability/ChildProcess.h"
#include "reliability/ReliabilityScene.h"
#include "support/FolderSnapshot.h"
#include "support/TestSupport.h"
#include "util/MorvexTempFiles.h"

namespace {

constexpr int kProcesses = 8;
constexpr const char* kPassword = "side by side";

std::string Name(const char* stem, int i) {
  std::string name = stem;
  name += static_cast<char>('0' + i);
  return name;
}

// Inputs of a few MiB, so the runs overlap; every second one compressible, so its
// compressed copy is a temporary file too.
std::vector<std::string> MakeInputs(const TTempFolder& folder) {
  std::vector<std::string> inputs;
  for (int i = 0; i < kProcesses; ++i) {
    TBytes bytes = RandomTestBytes(std::size_t{3} << 20, static_cast<std::uint32_t>(i));
    if (i % 2 == 1)
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>('a' + b % 16);
    inputs.push_back(folder.WriteFile(Name("in", i), std::string(bytes.begin(), bytes.end())));
  }
  return inputs;
}

// Starts one morvex per argument list at once, then waits for all of them.
void RunAllAtOnce(const std::vector<std::vector<std::string>>& commandLines,
                  const std::string& workDir) {
  std::vector<std::unique_ptr<TChildProcess>> children;
  for (const auto& line : commandLines)
    children.push_back(
        std::make_unique<TChildProcess>(MORVEX_CLI_PATH, line, workDir, TChildOptions{-1, false}));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const TChildResult result = children[i]->Finish();
    EXPECT_EQ(result.ExitStatus, 0) << commandLines[i][0] << " " << commandLines[i][1] << "\n"
                                    << result.Out << result.Err;
  }
}

TEST(Concurrency, EightProcessesEncryptAndDecryptIntoOneFolder) {
  TTempFolder in, shared;
  const std::vector<std::string> inputs = MakeInputs(in);
  // Onto new files, then once more onto the files now there.
  for (int round = 0; round < 2; ++round) {
    std::vector<std::vector<std::string>> encryptions, decryptions;
    for (int i = 0; i < kProcesses; ++i) {
      encryptions.push_back({"MV50_EnCrypt", inputs[i], shared.File(Name("c", i)), kPassword});
      decryptions.push_back(
          {"MV50_DeCrypt", shared.File(Name("c", i)), shared.File(Name("p", i)), kPassword});
    }
    RunAllAtOnce(encryptions, shared.Path());
    RunAllAtOnce(decryptions, shared.Path());
    const TSnapshot inputsNow = FolderSnapshot(in.Path());
    const TSnapshot results = FolderSnapshot(shared.Path());
    EXPECT_EQ(results.size(), 2u * kProcesses) << "round " << round;
    for (int i = 0; i < kProcesses; ++i) {
      EXPECT_TRUE(results.contains(Name("c", i))) << "round " << round;
      EXPECT_EQ(results.contains(Name("p", i)) ? results.at(Name("p", i)) : "",
                inputsNow.at(Name("in", i)))
          << "round " << round << ", file " << i;
    }
  }
}

// The named form under the worst case: forked from one process, every writer holds the same
// generator state and so draws the same temporary names; creating them exclusively and
// drawing again when one is taken must still give each its own.
TEST(Concurrency, WritersDrawingTheSameNamesStillGetTheirOwnFiles) {
  TTempFolder in, shared;
  const std::vector<std::string> inputs = MakeInputs(in);
  Morvex4X_AllowUnnamedTempFiles(false);
  std::vector<pid_t> writers;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int status = 0;
      try {
        Morvex4X_EncodeFile(inputs[i], shared.File(Name("c", i)), kPassword,
                            Morvex4X_GetDefaultParameters(fvMv51));
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    writers.push_back(pid);
  }
  Morvex4X_AllowUnnamedTempFiles(true);
  for (pid_t pid : writers) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(FolderSnapshot(shared.Path()).size(), static_cast<std::size_t>(kProcesses));
  for (int i = 0; i < kProcesses; ++i) {
    std::string out = shared.File(Name("p", i));
    Morvex4X_DecodeFile(shared.File(Name("c", i)), out, kPassword, {});
    EXPECT_EQ(FolderSnapshot(shared.Path()).at(Name("p", i)),
              FolderSnapshot(in.Path()).at(Name("in", i)))
        << i;
  }
}

}  // namespace
