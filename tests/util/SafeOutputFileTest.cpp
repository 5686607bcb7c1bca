/*
 * Checks that TSafeOutputFile gathers output in a temporary file beside the target and changes the
 * target only through Commit. The object lives in an inner scope, so its destructor has run before
 * the folder is inspected, and Commit has to come before that scope ends. Targets that cannot be
 * written must fail in the constructor.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/Exceptions.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "util/MorvexSafeOutputFile.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing target shows up as a
// mismatch.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(TSafeOutputFile& output, const std::string& text) {
  output.Stream().WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

TEST(SafeOutputFile, WritesBesideTheTargetAndAppearsOnlyOnCommit) {
  TTempFolder folder;
  fs::create_directory(folder.File("sub"));
  {
    TSafeOutputFile output(folder.File("sub/out"));
    const std::string name = fs::path(output.TemporaryName()).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex("_Tmp_[a-zA-Z0-9]{10}"))) << name;
    // Sharing the folder keeps both names on one file system, which a rename cannot cross.
    EXPECT_EQ(fs::path(output.TemporaryName()).parent_path(), fs::path(folder.File("sub")));
    Put(output, "new");
    EXPECT_FALSE(fs::exists(folder.File("sub/out")));
    output.Commit();
  }
  EXPECT_EQ(FolderSnapshot(folder.Path()),
            (std::map<std::string, std::string>{{"sub", "<dir>"}, {"sub/out", "new"}}));
}

TEST(SafeOutputFile, WithoutCommitNothingChanges) {
  TTempFolder folder;
  folder.WriteFile("existing", "old content");
  const auto before = FolderSnapshot(folder.Path());
  // One snapshot serves both targets: the first must keep its old content, the second must not
  // appear, and neither may leave a temporary file.
  for (const char* target : {"existing", "fresh"}) {
    TSafeOutputFile output(folder.File(target));
    Put(output, std::string(5000, 'x'));
  }
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);
}

TEST(SafeOutputFile, CommitReplacesAFileKeepingItsPermissionsAndWritesThroughALink) {
  TTempFolder folder;
  folder.WriteFile("target", "old");
  ::chmod(folder.File("target").c_str(), 0640);
  fs::create_symlink("target", folder.File("link"));
  {
    TSafeOutputFile output(folder.File("link"));
    Put(output, "replaced");
    output.Commit();
  }
  // Renaming onto the link's own name would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(folder.File("link")));
  EXPECT_EQ(Content(folder.File("target")), "replaced");
  // A new file gets 0644 under the common umask 022, so 0640 here means the mode was carried over
  // from the old file.
  EXPECT_EQ(fs::status(folder.File("target")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderSnapshot(folder.Path()),
            (std::map<std::string, std::string>{{"link", "-> target"}, {"target", "replaced"}}));
}

TEST(SafeOutputFile, RefusesTargetsThatCannotBeWrittenBeforeCreatingAnything) {
  TTempFolder folder;
  fs::create_directory(folder.File("dir"));
  const auto before = FolderSnapshot(folder.Path());
  // Both messages must name the target as the caller gave it, not the temporary file.
  const struct {
    std::string Target, Message;
  } cases[] = {
      {folder.File("dir"), "Cannot create file \"" + folder.File("dir") + "\". Is a directory"},
      {folder.File("missing/out"),
       "Cannot create file \"" + folder.File("missing/out") + "\". No such file or directory"},
  };
  for (const auto& c : cases) {
    try {
      TSafeOutputFile output(c.Target);
      ADD_FAILURE() << "accepted " << c.Target;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);
}

}  // namespace
