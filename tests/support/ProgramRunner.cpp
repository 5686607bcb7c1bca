/*
 * Runs a program in a child process with its three standard streams redirected to files, then
 * collects the text and exit status. TTempFolder owns the folders this needs, and their
 * destructors remove them once the result has been read. KitAcceptedClasses builds on RunProgram
 * to turn a printed list into the tail of an error message.
 */
#include "support/ProgramRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "support/TestSupport.h"

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morvex-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable string, which then holds
  // the real path.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TTempFolder::~TTempFolder() {
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TTempFolder::File(const std::string& name) const { return path_ + "/" + name; }

std::string TTempFolder::WriteFile(const std::string& name, const std::string& content) const {
  const std::string path = File(name);
  // The unnamed stream closes at the end of this statement, so the content is written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  return path;
}

TRunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& stdinText, const std::string& workDir,
                      const std::string& argv0) {
  const TTempFolder capture;
  std::optional<TTempFolder> ownWorkDir;
  if (workDir.empty()) ownWorkDir.emplace();
  const std::string& runDir = workDir.empty() ? ownWorkDir->Path() : workDir;
  const std::string inPath = capture.WriteFile("stdin", stdinText);
  const std::string outPath = capture.File("stdout");
  const std::string errPath = capture.File("stderr");

  std::vector<std::string> argvText = {argv0.empty() ? program : argv0};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into argvText, which must not change or go away before execv.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The child leaves only through execv or _exit: an ordinary return would run the destructors
    // and delete the folders the parent still uses. Status 127 is what a shell gives for a command
    // it cannot find.
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(runDir.c_str()) != 0)
      ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  TRunResult result;
  result.Out = ReadFileText(outPath);
  result.Err = ReadFileText(errPath);
  result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string KitAcceptedClasses(const std::string& kind) {
  const std::string listed = RunProgram(MORVEX_KIT_PATH, {"list", kind}).Out;
  std::string names;
  // Only lines ended by a line break count: "A\nB\n" gives "A, B".
  for (std::size_t start = 0, end; (end = listed.find('\n', start)) != std::string::npos;
       start = end + 1)
    names += (names.empty() ? "" : ", ") + listed.substr(start, end - start);
  return " (accepted: " + names + ")";
}
