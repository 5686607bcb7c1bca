#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"

namespace {

TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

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
    EXPECT_EQ(run.Out, ErrorLine(c.Message)) << c.Arguments[0];
    EXPECT_EQ(run.ExitStatus, 1) << c.Arguments[0];
  }
}

TEST(Dispatch, CommandsWhoseEngineIsMissingSayNotAvailable) {
  TTempFolder folder;
  folder.WriteFile("in", "data");
  std::filesystem::create_symlink("in", folder.File("link"));
  const struct {
    std::vector<std::string> Arguments;
    std::string Word;
  } cases[] = {
      {{"MV10_EnCrypt", "in", "out"}, "MV10_EnCrypt"},
      {{"mv10_decrypt", "in", "out"}, "MV10_DeCrypt"},
      {{"MV20_EnCrypt", "in", "out"}, "MV20_EnCrypt"},
      {{"MV20_DeCrypt", "link", "out"}, "MV20_DeCrypt"},  // a link counts by its target
      {{"MV21_EnCrypt", "in", "out", "x"}, "MV21_EnCrypt"},
      {{"MV21_DeCrypt", "in", "out", "1"}, "MV21_DeCrypt"},
      {{"MV22_EnCrypt", "in", "out", "1"}, "MV22_EnCrypt"},
      {{"MV22_DeCrypt", "in", "out", "1"}, "MV22_DeCrypt"},
      {{"MV30_EnCrypt", "in", "out", "pw"}, "MV30_EnCrypt"},
      {{"MV30_DeCrypt", "in", "out", "pw"}, "MV30_DeCrypt"},
      {{"MV32_EnCrypt", "in", "out", "pw"}, "MV32_EnCrypt"},
      {{"MV32_DeCrypt", "in", "out", "pw"}, "MV32_DeCrypt"},
      {{"mv50_encrypt", "missing", "out", "pw"}, "MV50_EnCrypt"},  // no check before
      {{"MV50_ENCRYPT+", "missing", "out", "pw"}, "MV50_EnCrypt+"},
  };
  for (const auto& c : cases) {
    const TRunResult run = RunIn(folder, c.Arguments);
    EXPECT_EQ(run.Out, ErrorLine(c.Word + " is not available yet")) << c.Arguments[0];
    EXPECT_EQ(run.ExitStatus, 1) << c.Arguments[0];
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("out")));
}

}  // namespace
