#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

std::string ErrorLine(const std::string& message) { return "ERROR: " + message + "\n\n"; }

std::string Caution(const std::string& fullPath) {
  std::string text =
      "Caution! You are about to delete this folder and all of its contents:\n" + fullPath + "\n\n";
  for (int shown :
       {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0})
    text += "     Press Ctrl+C to cancel or wait to continue ... " + std::to_string(shown) +
            " seconds    \r";
  return text + "\n\n";
}

// chattr +i makes a folder's entries impossible to remove, even for root.
bool MakeImmutable(const std::string& path, bool on) {
  return std::system(
             ("chattr " + std::string(on ? "+i " : "-i ") + path + " 2>/dev/null").c_str()) == 0;
}

TEST(DeleteCommands, DeleteFileWipesAndPrintsItsLine) {
  TTempFolder folder;
  folder.WriteFile("secret.txt", "top secret");
  const TRunResult run = RunIn(folder, {"DeleteFile", "secret.txt"});
  EXPECT_EQ(run.Out, "Delete file: secret.txt\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(DeleteCommands, DeleteFolderShowsTheCautionCountsDownAndWipesTheTree) {
  TTempFolder folder;
  fs::create_directories(folder.File("victim/inner"));
  folder.WriteFile("victim/inner/a", "a");
  fs::create_directories(folder.File("sub"));
  const std::string full = fs::canonical(folder.Path()).string() + "/victim";

  const TRunResult run = RunIn(folder, {"DeleteFolder", "sub/../victim"});
  EXPECT_EQ(run.Out, Caution(full) +
                         "START Delete folder: sub/../victim\n"
                         "START Delete folder: sub/../victim/inner\n"
                         "Delete file: sub/../victim/inner/a\n"
                         "DONE Deleting folder: sub/../victim/inner\n"
                         "DONE Deleting folder: sub/../victim\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_FALSE(fs::exists(folder.File("victim")));
}

TEST(DeleteCommands, DeleteFolderRefusesTheRootAfterTheCountdown) {
  TTempFolder folder;
  const TRunResult run = RunIn(folder, {"DeleteFolder", "/"});
  EXPECT_EQ(run.Out,
            Caution("/") + ErrorLine("Sorry, but this program will not destroy your computer."));
  EXPECT_EQ(run.ExitStatus, 1);
}

TEST(DeleteCommands, AnIncompleteWipeIsAnError) {
  TTempFolder folder;
  fs::create_directories(folder.File("locked"));
  folder.WriteFile("locked/stuck", "data");
  if (!MakeImmutable(folder.File("locked"), true)) GTEST_SKIP() << "chattr is not available here";

  const TRunResult file = RunIn(folder, {"DeleteFile", "locked/stuck"});
  const TRunResult tree = RunIn(folder, {"DeleteFolder", "locked"});
  MakeImmutable(folder.File("locked"), false);

  EXPECT_EQ(file.Out, "Delete file: locked/stuck\n" +
                          ErrorLine("File locked/stuck was not deleted completely"));
  EXPECT_EQ(file.ExitStatus, 1);
  EXPECT_EQ(tree.Out.substr(tree.Out.find("START")),
            "START Delete folder: locked\nDelete file: locked/stuck\nERROR Deleting folder "
            "contents: locked\n" +
                ErrorLine("Directory locked was not deleted completely"));
  EXPECT_EQ(tree.ExitStatus, 1);
  EXPECT_TRUE(fs::exists(folder.File("locked/stuck")));
}

}  // namespace
