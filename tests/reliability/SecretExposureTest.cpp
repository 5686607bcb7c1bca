// What another user of the machine could learn from a running operation: its command line
// (/proc/PID/cmdline, readable by everyone) and a core file it is made to write.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "reliability/ChildProcess.h"
#include "reliability/ReliabilityScene.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPasswordArgument = 3;  // in CommandLine, after the command word

std::string CommandLineOf(pid_t pid) {
  return ReadFileText("/proc/" + std::to_string(pid) + "/cmdline");
}

// Waits until the operation is well under way (the pipe of one page then holds it).
void AwaitWork(TChildProcess& child, const TOperation& operation) {
  ASSERT_TRUE(child.ReadUntil([&](const std::string& out) {
    return ProgressCount(out, operation.WriteTask) >= kReportsWellUnderWay;
  })) << operation.Label;
}

bool HoldsCoreFile(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("core")) return true;
  return false;
}

TEST(SecretExposure, TheCommandLineOfARunningOperationShowsNoPassword) {
  const TReliabilityInputs inputs(8 << 20, 8 << 20);
  TTempFolder folder;
  for (const TOperation& operation : kFileOperations) {
    const std::vector<std::string> line = CommandLine(operation, inputs, folder.File("out"));
    if (line.size() <= kPasswordArgument) continue;
    TChildProcess child(MORVEX_CLI_PATH, line, folder.Path());
    AwaitWork(child, operation);
    const std::string shown = CommandLineOf(child.Pid());
    // Still running, and its command line readable: the word is there, the password not.
    EXPECT_NE(shown.find(operation.Command), std::string::npos) << operation.Label;
    EXPECT_EQ(shown.find(line[kPasswordArgument]), std::string::npos)
        << operation.Label << ": " << shown;
    child.Kill();
    child.Finish();
  }
}

// The command line of the container decryption that Inputs serve, into Output.
std::vector<std::string> ContainerDecryption(const TReliabilityInputs& inputs,
                                             const std::string& output) {
  for (const TOperation& operation : kFileOperations)
    if (std::string(operation.Command) == "MV50_DeCrypt")
      return CommandLine(operation, inputs, output);
  ADD_FAILURE() << "no container decryption";
  return {};
}

// Each kit command that takes a password or key, caught running: on many MiB, on a
// standard input that never delivers, or at work that takes far longer than the test waits.
TEST(SecretExposure, TheCommandLineOfARunningKitCommandShowsNoSecret) {
  const TReliabilityInputs inputs(64 << 20, 1 << 10);
  TTempFolder folder;
  const std::vector<std::string> decryption = ContainerDecryption(inputs, folder.File("out"));
  ASSERT_EQ(decryption.size(), 4u);
  const std::string& password = decryption[3];
  const std::string key = "4b69744b65792d31343134";
  const struct {
    std::vector<std::string> Line;
    std::string Secret;
  } cases[] = {
      {{"encrypt", inputs.File("random.bin"), folder.File("out"), "Kit-Password-2718"},
       "Kit-Password-2718"},
      {{"decrypt", decryption[1], decryption[2], password}, password},
      {{"hmac", "SHA256", "--key", key}, key},
      {{"cipher", "AES", "encode", "--key", key + key.substr(0, 10)}, key},
      {{"kdf", "PBKDF2", "SHA256", "--size", "32", "--iterations", "2147483647", "--in", key}, key},
      {{"bcrypt", "hash", password, "--cost", "31"}, password},
  };
  TChildOptions options;
  options.InputNeverEnds = true;
  options.OutputThroughPipe = false;
  for (const auto& c : cases) {
    TChildProcess child(MORVEX_KIT_PATH, c.Line, folder.Path(), options);
    // The secret is there from the start until the kit has parsed its command line.
    std::string shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      shown = CommandLineOf(child.Pid());
    } while ((!shown.starts_with(MORVEX_KIT_PATH) || shown.find(c.Secret) != std::string::npos) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_NE(shown.find(c.Line[0]), std::string::npos) << c.Line[0] << ": " << shown;
    EXPECT_EQ(shown.find(c.Secret), std::string::npos) << c.Line[0] << ": " << shown;
    child.Kill();
    const TChildResult ended = child.Finish();
    EXPECT_EQ(ended.Signal, SIGKILL) << c.Line[0] << " ended by itself: " << ended.Err;
  }
}

TEST(SecretExposure, SigquitLeavesNoCoreFile) {
  if (ReadFileText("/proc/sys/kernel/core_pattern").starts_with("|"))
    GTEST_SKIP() << "cores go to a helper program here, not into the working folder";
  TTempFolder folder;
  TChildOptions cores;
  cores.CoreDumps = true;
  {
    // Whether this machine writes a core at all: a plain program, once it runs.
    TChildProcess sleeper("/bin/sleep", {"60"}, folder.Path(), cores);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!CommandLineOf(sleeper.Pid()).starts_with("/bin/sleep") &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sleeper.Signal(SIGQUIT);
    sleeper.Finish();
  }
  if (!HoldsCoreFile(folder.Path())) GTEST_SKIP() << "no core file can be produced here";
  fs::remove_all(folder.Path());
  fs::create_directory(folder.Path());

  const TReliabilityInputs inputs(8 << 20, 8 << 20);
  for (const TOperation& operation : kFileOperations) {
    const std::vector<std::string> line = CommandLine(operation, inputs, folder.File("out"));
    if (line.size() <= kPasswordArgument) continue;
    TChildProcess child(MORVEX_CLI_PATH, line, folder.Path(), cores);
    AwaitWork(child, operation);
    child.Signal(SIGQUIT);
    EXPECT_EQ(child.Finish().Signal, SIGQUIT) << operation.Label;
    EXPECT_FALSE(HoldsCoreFile(folder.Path())) << operation.Label;
  }
}

}  // namespace
