/*
 * Starts a program with redirected standard streams and limits, collects its output and reports
 * how it ended. The constructor prepares everything before the fork; the child then sets itself up
 * and calls execv. ReadUntil and Finish both gather output in text_ through ReadSome, so Finish
 * returns also what was read earlier. pid_ is positive only while the child has not been waited
 * for, and Signal and the destructor rely on that.
 */
#include "reliability/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

constexpr int kSilenceLimitMs = 120000;

// For the child, after the fork: the descriptor its standard input becomes, or -1. A pipe
// whose writing end the child itself keeps open never ends.
int StandardInput(bool neverEnds) {
  if (!neverEnds) return ::open("/dev/null", O_RDONLY);
  // Made without O_CLOEXEC, so the writing end stays open in the program after execv.
  int fds[2];
  return ::pipe(fds) == 0 ? fds[0] : -1;
}

}  // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workDir, const TChildOptions& options) {
  const auto temporary = [](std::string& path) {
    path = (std::filesystem::temp_directory_path() / "morvex-child-XXXXXX").string();
    // mkostemp writes the final name into path. The close-on-exec flag does not pass to the copies
    // made by dup2, so the program keeps only its standard streams.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("no temporary file");
    return fd;
  };
  const int err = temporary(errPath_);
  int pipeFds[2];
  if (options.OutputThroughPipe) {
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // The smallest pipe there is: one page.
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
  } else {
    pipeFds[1] = temporary(outPath_);
    // Without a pipe, ReadSome takes -1 as the end of the output.
    pipeFds[0] = -1;
  }

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  // These pointers refer to the strings in argvText, which must not change before execv.
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int in = StandardInput(options.InputNeverEnds);
    // The folder changes before execv, so a relative program path is resolved in workDir. Failed
    // setup ends with status 127 through _exit, which skips the exit handlers inherited from the
    // test.
    if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(pipeFds[1], 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(workDir.c_str()) != 0)
      ::_exit(127);
    if (options.FileSizeLimit >= 0) {
      // A write beyond the limit then fails with EFBIG instead of ending the process.
      ::signal(SIGXFSZ, SIG_IGN);
      // The limit also applies to the temporary files that receive the child's output.
      const rlimit limit{static_cast<rlim_t>(options.FileSizeLimit),
                         static_cast<rlim_t>(options.FileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (options.CoreDumps) {
      rlimit limit{};
      if (::getrlimit(RLIMIT_CORE, &limit) != 0) ::_exit(127);
      limit.rlim_cur = limit.rlim_max;
      if (::setrlimit(RLIMIT_CORE, &limit) != 0) ::_exit(127);
    }
    for (const std::string& entry : options.Environment)
      if (::putenv(const_cast<char*>(entry.c_str())) != 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(err);
  ::close(pipeFds[1]);
  // The parent has closed its writing end by now; were it open, read would never report the end.
  out_ = pipeFds[0];
}

TChildProcess::~TChildProcess() {
  if (pid_ > 0) {
    Kill();
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  std::remove(errPath_.c_str());
  if (!outPath_.empty()) std::remove(outPath_.c_str());
}

TChildProcess::TRead TChildProcess::ReadSome() {
  if (out_ < 0) return TRead::End;
  pollfd p{out_, POLLIN, 0};
  const int ready = ::poll(&p, 1, kSilenceLimitMs);
  // An interrupted wait counts as Data with nothing added, so callers simply try again.
  if (ready < 0 && errno == EINTR) return TRead::Data;
  if (ready <= 0) return TRead::Silence;
  char buffer[4096];
  const ssize_t got = ::read(out_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return TRead::Data;
  if (got <= 0) return TRead::End;
  text_.append(buffer, static_cast<std::size_t>(got));
  return TRead::Data;
}

bool TChildProcess::ReadUntil(const std::function<bool(const std::string& out)>& seen) {
  while (!seen(text_)) {
    // Silence ends the wait as well, and the child is left running.
    if (ReadSome() != TRead::Data) return false;
  }
  return true;
}

void TChildProcess::Kill() { Signal(SIGKILL); }

void TChildProcess::Signal(int signal) {
  // After Finish pid_ is -1, and kill with -1 would signal every process the user may signal.
  if (pid_ > 0) ::kill(pid_, signal);
}

TChildResult TChildProcess::Finish() {
  // The pipe is emptied before waiting, because a child blocked on a full pipe would never end.
  TRead read = TRead::Data;
  while (read == TRead::Data) read = ReadSome();
  if (read == TRead::Silence) Kill();
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  // Keeps the destructor from signalling or waiting for a process that is already gone.
  pid_ = -1;
  TChildResult result;
  result.Out = outPath_.empty() ? text_ : ReadFileText(outPath_);
  result.Err = ReadFileText(errPath_);
  result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

std::size_t ProgressCount(const std::string& out, const std::string& task) {
  // Matches the start of the task name, so "Encode" also counts reports of "Encode stream".
  const std::string mark = "% ... " + task;
  std::size_t count = 0;
  for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
    ++count;
  return count;
}
