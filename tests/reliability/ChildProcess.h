#pragma once
// A running executable whose standard output the test reads as it comes, to act at a known
// point of its work (kill it, shrink its input). The output goes through a pipe of a single
// page, so the child blocks on its progress lines soon after the test stops reading: what
// the test does after a progress line happens before the child can get much further.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TChildOptions {
  std::int64_t FileSizeLimit = -1;  // RLIMIT_FSIZE in bytes (SIGXFSZ ignored); -1: none
  // Standard output through the pipe of one page; otherwise into a file, so the child never
  // waits for the test (ReadUntil then sees nothing).
  bool OutputThroughPipe = true;
  bool CoreDumps = false;  // RLIMIT_CORE raised to its hard limit
  // Standard input a pipe that stays open and empty, so a child that reads it waits there;
  // otherwise it is empty.
  bool InputNeverEnds = false;
  std::vector<std::string> Environment = {};  // NAME=VALUE entries added to the test's own
};

struct TChildResult {
  std::string Out;
  std::string Err;
  int ExitStatus = -1;  // -1 when the program did not end normally
  int Signal = 0;       // the signal that ended it, or 0
};

class TChildProcess {
 public:
  // Starts Program with Arguments in WorkDir.
  TChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& workDir, const TChildOptions& options = {});
  // Kills a child that is still running.
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Reads the output until Seen (given all output so far) holds; false when the output
  // ended first.
  bool ReadUntil(const std::function<bool(const std::string& out)>& seen);
  void Kill();
  void Signal(int signal);
  pid_t Pid() const { return pid_; }
  // Reads the rest of the output and waits for the end. A child that produces no output
  // for two minutes is killed (ExitStatus -1, Signal SIGKILL).
  TChildResult Finish();

 private:
  enum class TRead { Data, End, Silence };
  // Appends what the pipe gives, waiting at most two minutes for it.
  TRead ReadSome();

  pid_t pid_ = -1;
  int out_ = -1;
  std::string errPath_;
  std::string outPath_;  // when the output goes into a file
  std::string text_;
};

// Number of progress reports of Task in Out.
std::size_t ProgressCount(const std::string& out, const std::string& task);

// Progress reports seen before a test acts on a running operation: it is well under way, and
// the pipe of one page holds it long before it could finish. Only distinct texts are
// printed: the compression of 8 MiB shows one per MiB.
inline constexpr std::size_t kReportsWellUnderWay = 5;
