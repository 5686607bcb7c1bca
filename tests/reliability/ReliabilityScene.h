#pragma once
// What the fault tests share: inputs made by the built executable, the command lines of
// the file operations, and the checks that a failed or killed run left the file system as
// it found it.

#include <map>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"

using TSnapshot = std::map<std::string, std::string>;

// A file operation of the command line; Input is a file name of TReliabilityInputs.
struct TOperation {
  const char* Label;
  const char* Command;
  const char* Input;
  const char* WriteTask;  // a progress task during which its output grows
  const char* ReadTask;   // a progress task during which its input is read
};

// Writing the container, the 2.x/3.x and 1.0 files, and reading them back; with and
// without compression for the container.
extern const std::vector<TOperation> kFileOperations;

// Inputs in a folder of their own: "random.bin" (incompressible), "text.txt" (compressed
// under Auto), and what the operations read back: "random.mv", "text.mv" (containers),
// "random.x32" (3.2 file), "text.x10" (1.0 file).
class TReliabilityInputs {
 public:
  // Sizes of the two plain files.
  TReliabilityInputs(std::size_t randomSize, std::size_t textSize);
  const std::string& Folder() const { return folder_.Path(); }
  std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  TTempFolder folder_;
};

// The command line of Operation from Inputs into Output.
std::vector<std::string> CommandLine(const TOperation& operation, const TReliabilityInputs& inputs,
                                     const std::string& output);

// Runs morvex with the arguments; fails the test unless it succeeded.
void RunMorvexOk(const std::vector<std::string>& arguments);

// The message of the error line a failed run ended with ("" when there is none): the
// output must end with "ERROR: <message>", a line break and an empty line, and the
// message is a single line.
std::string ErrorLineOf(const std::string& out);

// Whether the temporary files of the operations are unnamed in Folder.
bool UnnamedTempFilesIn(const std::string& folder);

// Every entry below Folder (FolderSnapshot), large contents shown by size and hash so a
// difference stays readable.
TSnapshot Snapshot(const std::string& folder);

// Snapshot without the named temporary files ("_Tmp_" and ten letters or digits).
TSnapshot WithoutNamedTempFiles(const TSnapshot& snapshot);
