/*
 * Checks how paths are made absolute and normalized as pure text, and how existence tests treat
 * links, using real entries in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "support/ProgramRunner.h"

namespace {

TEST(ExpandFullPath, ResolvesAgainstTheBaseFolder) {
  // A trailing slash survives after a name, ".." stops at the root, and "..." is an ordinary name.
  const std::pair<const char*, const char*> cases[] = {
      {"sub/../x", "/home/u/x"},
      {"x", "/home/u/x"},
      {"./x//y/./z", "/home/u/x/y/z"},
      {"x/", "/home/u/x/"},
      {"..", "/home"},
      {"../../../..", "/"},
      {"", "/home/u"},
      {".", "/home/u"},
      {"/abs//a/../b", "/abs/b"},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
      {"...", "/home/u/..."},
  };
  for (const auto& [path, full] : cases) EXPECT_EQ(ExpandFullPath(path, "/home/u"), full) << path;
  EXPECT_EQ(ExpandFullPath("x", "/home/u/"), "/home/u/x");
}

TEST(ExpandFullPath, TakesTheCurrentFolderWithoutBase) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandFullPath("a/b/.."), cwd + "/a");
  // A relative base is itself resolved against the current folder.
  EXPECT_EQ(ExpandFullPath("x", "rel"), cwd + "/rel/x");
  EXPECT_EQ(CurrentFolder(), cwd);
}

TEST(ExpandFullPath, RefusesCharactersNoPathHolds) {
  // The explicit length keeps the NUL inside the string; a plain literal would end at it.
  EXPECT_THROW(ExpandFullPath(std::string("a\0b", 3), "/home/u"), EInvalidPath);
  EXPECT_THROW(ExpandFullPath("a", std::string("/h\0", 3)), EInvalidPath);
}

TEST(Existence, FilesAndFoldersFollowLinks) {
  TTempFolder folder;
  const std::string file = folder.WriteFile("f", "x");
  const std::string dir = folder.File("d");
  std::filesystem::create_directory(dir);
  std::filesystem::create_symlink(file, folder.File("lf"));
  std::filesystem::create_symlink(dir, folder.File("ld"));
  // The target is never created, so the link exists but leads nowhere and counts as neither file
  // nor folder.
  std::filesystem::create_symlink(folder.File("gone"), folder.File("dangling"));
  const struct {
    std::string Path;
    bool IsFile, IsFolder;
  } cases[] = {
      {file, true, false},
      {dir, false, true},
      {folder.File("lf"), true, false},
      {folder.File("ld"), false, true},
      {folder.File("dangling"), false, false},
      {folder.File("gone"), false, false},
      {"", false, false},
      {std::string("f\0", 2), false, false},
  };
  // Both functions run on each path, so a folder must also be refused as a file and the reverse.
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.Path), c.IsFile) << c.Path;
    EXPECT_EQ(DirectoryExists(c.Path), c.IsFolder) << c.Path;
  }
}

}  // namespace
