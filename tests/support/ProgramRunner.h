#pragma once
// Running the built executables the way a shell would, for exact comparisons of their
// output and exit status.

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Path / Name.
  std::string File(const std::string& name) const;
  // Creates or replaces the file Name with Content; returns its path.
  std::string WriteFile(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

struct TRunResult {
  std::string Out;
  std::string Err;
  int ExitStatus = -1;  // -1 when the program did not end normally
};

// Runs Program with Arguments in WorkDir (empty: a fresh temporary folder) and waits for it.
// StdinText is the whole standard input; Argv0, when not empty, stands in for the program's
// path as argument 0. Standard input, output and error go through files in a temporary
// folder, so no pipe can fill up.
TRunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& stdinText = "", const std::string& workDir = "",
                      const std::string& argv0 = "");

// What morvex-kit adds to an error about an unknown class name: " (accepted: " and the
// names `morvex-kit list Kind` prints, separated by ", ", then ")".
std::string KitAcceptedClasses(const std::string& kind);
