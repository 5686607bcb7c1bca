// The command-line dispatcher: the input is split at NUL bytes into the command line
// (argument 0 first), as a process would receive it, and run through RunMorvexCli.
//
// Commands really create, wipe and delete files, so every run happens in a fresh scratch
// folder below a private temporary folder, made the working folder for the run and removed
// afterwards (the fuzzer's own working folder is restored first). To keep every path inside it, the
// harness refuses any argument that is absolute (starts with '/') or contains "..": relative names
// without ".." cannot leave the working folder, and the scratch folder holds no links. The scratch
// folder starts with a few files the commands can work on. Standard input is empty and standard
// output is discarded; the countdown before a folder deletion does not wait.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "cli/Dispatcher.h"

namespace fs = std::filesystem;

namespace {

// The countdown before a folder deletion, without its waits.
void NoSleep(int) {}

constexpr std::size_t kMostArguments = 6;

fs::path gBase;
fs::path gOwnFolder;  // the fuzzer's working folder: it reads and writes its corpus there

void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary).write(content.data(), std::streamsize(content.size()));
}

void RemoveBase() {
  std::error_code ignored;
  fs::remove_all(gBase, ignored);
}

// The files every run starts with: plain files, a folder, and "plain" encrypted in every
// format by the tool itself (plain.mv10 ... plain.mv50), so decryption commands get
// through to the formats.
void MakeFixture(const fs::path& folder) {
  fs::create_directories(folder / "folder" / "sub");
  WriteFile(folder / "plain", "Some plain text to encrypt.");
  WriteFile(folder / "empty", "");
  WriteFile(folder / "folder" / "inner", "inner file");
  WriteFile(folder / "folder" / "sub" / "deeper", std::string(3000, 'x'));
  fs::current_path(folder);
  const std::vector<std::vector<std::string>> encryptions = {
      {"MV10_EnCrypt", "plain", "plain.mv10"},
      {"MV20_EnCrypt", "plain", "plain.mv20"},
      {"MV21_EnCrypt", "plain", "plain.mv21", "17"},
      {"MV22_EnCrypt", "plain", "plain.mv22", "17"},
      {"MV30_EnCrypt", "plain", "plain.mv30", "pass"},
      {"MV32_EnCrypt", "plain", "plain.mv32", "pass"},
      {"MV50_EnCrypt+", "plain", "plain.mv50", "pw"}};
  for (std::vector<std::string> command : encryptions) {
    command.insert(command.begin(), "morvex");
    if (RunMorvexCli(command, NoSleep) != 0) std::abort();
  }
  fs::current_path(gOwnFolder);
}

bool StaysInScratch(std::string_view argument) {
  return !argument.starts_with('/') && argument.find("..") == std::string_view::npos;
}

void Redirect(int fd, int flags) {
  const int devNull = open("/dev/null", flags);
  if (devNull < 0 || dup2(devNull, fd) < 0) std::abort();
  close(devNull);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetUpLibraryAsTheToolsDo();
  std::string pattern = (fs::temp_directory_path() / "morvex-clifuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  gBase = pattern;
  gOwnFolder = fs::current_path();
  std::atexit(RemoveBase);
  Redirect(STDIN_FILENO, O_RDONLY);
  Redirect(STDOUT_FILENO, O_WRONLY);
  MakeFixture(gBase / "fixture");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  if (arguments.size() > kMostArguments) return -1;
  for (const std::string& argument : arguments)
    if (!StaysInScratch(argument)) return -1;

  const fs::path scratch = gBase / "run";
  fs::copy(gBase / "fixture", scratch, fs::copy_options::recursive);
  fs::current_path(scratch);
  const int status = RunMorvexCli(arguments, NoSleep);
  fs::current_path(gOwnFolder);
  std::error_code error;
  fs::remove_all(scratch, error);
  FuzzCheck(!error, "the scratch folder can be removed");
  FuzzCheck(status == 0 || status == 1, "exit status 0 or 1");
  return 0;
}
