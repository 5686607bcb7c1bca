/*
 * Checks that a command whose input is missing or of the wrong kind prints one error line, nothing
 * else, and exits with 1. A table pairs each command line with its message, and RunIn runs it
 * inside a scratch folder that holds one file and one directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"

namespace {

TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

// The message is followed by an empty line, hence the two newlines.
std::string ErrorLine(const std::string& message) { return "ERROR: " + message + "\n\n"; }

TEST(Dispatch, ExistenceChecksComeFirstAndAreTheWholeOutput) {
  TTempFolder folder;
  folder.WriteFile("file.txt", "data");
  std::filesystem::create_directory(folder.File("dir"));
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } cases[] = {
      {{"MV10_DeCrypt", "missing.txt", "out"}, "File missing.txt not found"},
      {{"MV21_EnCrypt", "missing.txt", "out", "7"}, "File missing.txt not found"},
      {{"MV50_DeCrypt", "dir", "out", "pw"}, "File dir not found"},
      {{"MV50_FileInfo", "./missing"}, "File ./missing not found"},
      {{"DeleteFile", "dir"}, "File dir not found"},
      {{"DeleteFolder", "file.txt"}, "Directory file.txt not found"},
      {{"DeleteFolder", "missing"}, "Directory missing not found"},
  };
  for (const auto& c : cases) {
    const TRunResult run = RunIn(folder, c.Arguments);
    // Comparing the whole output also proves that DeleteFolder prints no caution for a path it
    // rejects.
    EXPECT_EQ(run.Out, ErrorLine(c.Message)) << c.Arguments[0];
    EXPECT_EQ(run.ExitStatus, 1) << c.Arguments[0];
  }
}

}  // namespace
