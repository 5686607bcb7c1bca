// Faults in the middle of the file operations of the command line: the output cannot grow
// (file-size limit, a full file system), cannot be created (a folder closed to writing),
// the input shrinks or is a pipe, the process is killed. Each must end with an error line
// and exit status 1 (or the kill), leave a file of the target's name as it was, add no file
// (the kill may leave a named temporary file where the file system has no unnamed ones),
// and leave the input alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>

#include "reliability/ChildProcess.h"
#include "reliability/ReliabilityScene.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPreviousOutput = "the output of an earlier run\n";

// Folder/out, holding an earlier output or not there at all.
std::string PrepareOutput(const std::string& folder, bool existing) {
  const std::string out = folder + "/out";
  if (existing) {
    std::ofstream(out, std::ios::binary | std::ios::trunc) << kPreviousOutput;
  } else {
    fs::remove(out);
  }
  return out;
}

std::string Describe(const TOperation& operation, bool existing) {
  return std::string(operation.Label) + (existing ? " onto an existing file" : " onto no file");
}

// Runs Operation into Folder/out. Act, when given, runs after the tenth progress report of
// Task.
TChildResult RunOperation(const TOperation& operation, const TReliabilityInputs& inputs,
                          const std::string& folder, bool existing,
                          const TChildOptions& options = {}, const char* task = nullptr,
                          const std::function<void(TChildProcess&)>& act = {}) {
  TChildProcess child(MORVEX_CLI_PATH,
                      CommandLine(operation, inputs, PrepareOutput(folder, existing)), folder,
                      options);
  if (act) {
    const bool seen = child.ReadUntil(
        [&](const std::string& text) { return ProgressCount(text, task) >= kReportsWellUnderWay; });
    EXPECT_TRUE(seen) << Describe(operation, existing) << ": no progress of " << task;
    if (seen) act(child);
  }
  return child.Finish();
}

// The run failed with the error line Message (a pattern) and left Folder as Before.
void ExpectCleanFailure(const TChildResult& result, const std::string& message,
                        const std::string& folder, const TSnapshot& before,
                        const std::string& what) {
  EXPECT_EQ(result.ExitStatus, 1) << what << "\n" << result.Out << result.Err;
  const std::string error = ErrorLineOf(result.Out);
  EXPECT_TRUE(std::regex_match(error, std::regex(message))) << what << ": " << result.Out;
  EXPECT_EQ(error.find("/proc/"), std::string::npos) << what << ": " << error;
  EXPECT_EQ(Snapshot(folder), before) << what;
}

// Every operation, onto an existing file and onto none, must fail with Message and change
// nothing, in Folder or among the inputs.
void ExpectEveryOperationFailsCleanly(const TReliabilityInputs& inputs, const std::string& folder,
                                      const TChildOptions& options, const std::string& message) {
  const TSnapshot inputsBefore = Snapshot(inputs.Folder());
  for (const TOperation& operation : kFileOperations) {
    for (bool existing : {true, false}) {
      PrepareOutput(folder, existing);
      const TSnapshot before = Snapshot(folder);
      const TChildResult result = RunOperation(operation, inputs, folder, existing, options);
      ExpectCleanFailure(result, message, folder, before, Describe(operation, existing));
    }
  }
  EXPECT_EQ(Snapshot(inputs.Folder()), inputsBefore);
}

TEST(Faults, FileSizeLimitStopsEveryWriteHalfWay) {
  const TReliabilityInputs inputs(1536 * 1024, 4096 * 1024);
  TTempFolder folder;
  ExpectEveryOperationFailsCleanly(inputs, folder.Path(), {512 * 1024},
                                   "Stream write error: File too large");
}

// A small RAM-backed file system, unmounted at the end.
class TSmallTmpfs {
 public:
  explicit TSmallTmpfs(const std::string& folder) : folder_(folder) {
    mounted_ = ::mount("morvex-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=1m,mode=0755") == 0;
  }
  ~TSmallTmpfs() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(Faults, FullFileSystemStopsEveryWriteHalfWay) {
  const TReliabilityInputs inputs(1536 * 1024, 4096 * 1024);
  TTempFolder folder;
  const TSmallTmpfs tmpfs(folder.Path());
  if (!tmpfs.Mounted())
    GTEST_SKIP() << "no tmpfs of 1 MiB can be mounted here (needs root): " << std::strerror(errno);
  ExpectEveryOperationFailsCleanly(inputs, folder.Path(), {},
                                   "Stream write error: No space left on device");
}

// A folder in which no entry can be created: immutable for root, without write permission
// for everyone else. Restored at the end.
class TClosedFolder {
 public:
  explicit TClosedFolder(const std::string& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      closed_ = ::chmod(folder.c_str(), 0555) == 0;
      return;
    }
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
    flags |= FS_IMMUTABLE_FL;
    closed_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ~TClosedFolder() {
    if (fd_ >= 0) {
      int flags = 0;
      if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
      }
      ::close(fd_);
    } else {
      ::chmod(folder_.c_str(), 0755);
    }
  }
  bool Closed() const { return closed_; }

 private:
  std::string folder_;
  int fd_ = -1;
  bool closed_ = false;
};

TEST(Faults, OutputFolderClosedToWriting) {
  const TReliabilityInputs inputs(64 * 1024, 64 * 1024);
  for (bool existing : {true, false}) {
    TTempFolder folder;
    if (existing) folder.WriteFile("out", kPreviousOutput);
    const TSnapshot before = Snapshot(folder.Path());
    const TClosedFolder closed(folder.Path());
    if (!closed.Closed()) GTEST_SKIP() << "the folder cannot be closed to writing here";
    for (const TOperation& operation : kFileOperations) {
      const TRunResult run =
          RunProgram(MORVEX_CLI_PATH, CommandLine(operation, inputs, folder.File("out")));
      EXPECT_EQ(run.ExitStatus, 1) << operation.Label << "\n" << run.Out << run.Err;
      EXPECT_TRUE(std::regex_match(
          ErrorLineOf(run.Out), std::regex("Cannot create file \"" + folder.Path() +
                                           "/out\". (Operation not permitted|Permission denied)")))
          << operation.Label << ": " << run.Out;
      EXPECT_EQ(Snapshot(folder.Path()), before) << operation.Label;
    }
  }
}

TEST(Faults, InputShrinkingWhileItIsRead) {
  const TReliabilityInputs inputs(8 << 20, 8 << 20);
  TTempFolder pristine, folder;
  for (const TOperation& operation : kFileOperations) {
    const std::string input = inputs.File(operation.Input);
    const std::string copy = pristine.File(operation.Input);
    if (!fs::exists(copy)) fs::copy_file(input, copy);
    for (bool existing : {true, false}) {
      fs::copy_file(copy, input, fs::copy_options::overwrite_existing);
      PrepareOutput(folder.Path(), existing);
      const TSnapshot before = Snapshot(folder.Path());
      const TChildResult result = RunOperation(
          operation, inputs, folder.Path(), existing, {}, operation.ReadTask, [&](TChildProcess&) {
            const auto size = static_cast<off_t>(fs::file_size(input));
            ASSERT_EQ(::truncate(input.c_str(), size / 2), 0);
          });
      ExpectCleanFailure(result, "Stream read error.*", folder.Path(), before,
                         Describe(operation, existing));
    }
    fs::copy_file(copy, input, fs::copy_options::overwrite_existing);
  }
}

TEST(Faults, InputThatIsAPipeIsRefusedWithoutWaitingForIt) {
  const TReliabilityInputs inputs(1024, 1024);
  TTempFolder pipes, folder;
  const std::string fifo = pipes.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* command : {"MV50_EnCrypt", "MV50_DeCrypt", "MV32_EnCrypt", "MV10_EnCrypt"}) {
    const TOperation operation{command, command, "fifo", "", ""};
    std::vector<std::string> line = CommandLine(operation, inputs, folder.File("out"));
    line[1] = fifo;
    TChildProcess child(MORVEX_CLI_PATH, line, folder.Path());
    const TChildResult result = child.Finish();
    EXPECT_EQ(result.ExitStatus, 1) << command << "\n" << result.Out;
    EXPECT_EQ(ErrorLineOf(result.Out), "Cannot open file \"" + fifo + "\". Not a regular file")
        << command << ": " << result.Out;
    EXPECT_EQ(Snapshot(folder.Path()), TSnapshot{}) << command;
  }
}

TEST(Faults, KillInTheMiddleLeavesNoOutputAndNoPlaintext) {
  const TReliabilityInputs inputs(8 << 20, 8 << 20);
  const TSnapshot inputsBefore = Snapshot(inputs.Folder());
  TTempFolder folder;
  const bool unnamed = UnnamedTempFilesIn(folder.Path());
  std::cout << "[ INFO     ] temporary files in " << folder.Path() << " are "
            << (unnamed ? "unnamed" : "named") << "\n";
  for (const TOperation& operation : kFileOperations) {
    for (bool existing : {true, false}) {
      PrepareOutput(folder.Path(), existing);
      const TSnapshot before = Snapshot(folder.Path());
      const TChildResult result =
          RunOperation(operation, inputs, folder.Path(), existing, {}, operation.WriteTask,
                       [](TChildProcess& child) { child.Kill(); });
      const std::string what = Describe(operation, existing);
      EXPECT_EQ(result.Signal, SIGKILL) << what << "\n" << result.Out;
      const TSnapshot after = Snapshot(folder.Path());
      // Only the named form may leave its temporary files behind.
      EXPECT_EQ(unnamed ? after : WithoutNamedTempFiles(after), before) << what;
      for (const auto& [name, content] : after) fs::remove(folder.File(name));
    }
  }
  EXPECT_EQ(Snapshot(inputs.Folder()), inputsBefore);
}

// Where temporary files must have names (FAT sticks, many network file systems), they hold
// plaintext or compressed plaintext: Ctrl+C, a kill without -9 or a closed terminal takes
// them away with the process.
TEST(Faults, InterruptionRemovesTheNamedTemporaryFiles) {
  const TReliabilityInputs inputs(8 << 20, 8 << 20);
  TTempFolder folder;
  TChildOptions namedTempFiles;
  namedTempFiles.Environment = {"MORVEX_TEST_NAMED_TEMP_FILES=1"};
  // The run is caught where a kill would leave its named temporary file behind.
  const TOperation& first = kFileOperations.front();
  const TChildResult killed =
      RunOperation(first, inputs, folder.Path(), false, namedTempFiles, first.WriteTask,
                   [](TChildProcess& child) { child.Kill(); });
  ASSERT_EQ(killed.Signal, SIGKILL);
  ASSERT_NE(Snapshot(folder.Path()), TSnapshot{}) << "no named temporary file to remove";
  fs::remove_all(folder.Path());
  fs::create_directory(folder.Path());

  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  int next = 0;
  for (const TOperation& operation : kFileOperations) {
    for (bool existing : {true, false}) {
      const int signal = kSignals[next++ % 3];
      PrepareOutput(folder.Path(), existing);
      const TSnapshot before = Snapshot(folder.Path());
      const TChildResult result =
          RunOperation(operation, inputs, folder.Path(), existing, namedTempFiles,
                       operation.WriteTask, [&](TChildProcess& child) { child.Signal(signal); });
      const std::string what = Describe(operation, existing) + " " + strsignal(signal);
      EXPECT_EQ(result.ExitStatus, 128 + signal) << what << "\n" << result.Out;
      EXPECT_EQ(Snapshot(folder.Path()), before) << what;
    }
  }
}

}  // namespace
