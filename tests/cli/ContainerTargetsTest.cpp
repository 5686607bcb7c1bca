// Where MV50_EnCrypt, MV50_EnCrypt+ and MV50_DeCrypt put their output: checked before any
// work, errors under the name the user gave, the stored time restored.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/ContainerFiles.h"
#include "support/ProgramRunner.h"

namespace {

// Runs the executable with the scratch folder as its working directory, so the bare names in the
// arguments resolve there.
TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

std::int64_t ModificationTime(const std::string& path) {
  // stat follows a link to the file it names. Should it fail, the zeroed struct makes the result
  // 0, and the test goes on with a recorded failure.
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mtim.tv_sec;
}

// Nothing is read, no progress shown and nothing created before the output is refused.
TEST(ContainerTargets, AnOutputThatCannotBeWrittenIsRefusedFirstUnderItsOwnName) {
  const TTempFolder folder;
  folder.WriteFile("plain.txt", std::string(100000, 'p'));
  // Made before the listing below is taken, so that the decryption cases have a real container and
  // can fail only over their output.
  ASSERT_EQ(RunIn(folder, {"MV50_EnCrypt", "plain.txt", "sealed.mv5", "pw"}).ExitStatus, 0);
  std::filesystem::create_directory(folder.File("dir"));
  std::filesystem::create_directory_symlink("dir", folder.File("dirlink"));
  const std::vector<std::string> before = FolderEntries(folder.Path());
  const struct {
    const char* Output;
    // These are the system's texts for EISDIR and ENOENT.
    const char* Reason;
  } targets[] = {
      {"dir", "Is a directory"},
      {"dir/", "Is a directory"},
      {"dirlink", "Is a directory"},
      {"nodir/out", "No such file or directory"},
  };
  // Only the first element spells out std::pair; the braced ones after it convert to the type
  // deduced from it.
  for (const auto& [command, input] : {std::pair{"MV50_EnCrypt", "plain.txt"},
                                       {"MV50_EnCrypt+", "plain.txt"},
                                       {"MV50_DeCrypt", "sealed.mv5"}}) {
    for (const auto& target : targets) {
      const TRunResult run = RunIn(folder, {command, input, target.Output, "pw"});
      EXPECT_EQ(run.ExitStatus, 1) << command << " " << target.Output;
      EXPECT_EQ(run.Out, std::string("ERROR: Cannot create file \"") + target.Output + "\". " +
                             target.Reason + "\n\n")
          << command;
      EXPECT_EQ(FolderEntries(folder.Path()), before) << command << " " << target.Output;
      // FolderEntries lists the top level only, so a file created inside dir, directly or through
      // dirlink, would show up only here.
      EXPECT_TRUE(std::filesystem::is_empty(folder.File("dir"))) << command;
    }
  }
}

TEST(ContainerTargets, DecryptionGivesBackTheStoredModificationTime) {
  const TTempFolder folder;
  const std::string in = folder.WriteFile("dated.txt", "from long ago\n");
  // UTIME_OMIT leaves the access time alone; the modification time becomes 1000000000, a second in
  // September 2001.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
  ASSERT_EQ(RunIn(folder, {"MV50_EnCrypt+", "dated.txt", "with.mv5", "pw"}).ExitStatus, 0);
  // The command without the plus stores no time, which the last check relies on.
  ASSERT_EQ(RunIn(folder, {"MV50_EnCrypt", "dated.txt", "without.mv5", "pw"}).ExitStatus, 0);
  // A link as output: the file it names receives the time.
  folder.WriteFile("old.txt", "replaced\n");
  std::filesystem::create_symlink("old.txt", folder.File("link"));

  ASSERT_EQ(RunIn(folder, {"MV50_DeCrypt", "with.mv5", "link", "pw"}).ExitStatus, 0);
  EXPECT_EQ(ReadFileBytes(folder.File("old.txt")), ReadFileBytes(in));
  EXPECT_EQ(ModificationTime(folder.File("old.txt")), 1000000000);
  ASSERT_EQ(RunIn(folder, {"MV50_DeCrypt", "without.mv5", "fresh.txt", "pw"}).ExitStatus, 0);
  // With no time stored, the output keeps the time it was written, which is later than 1000000000.
  EXPECT_GT(ModificationTime(folder.File("fresh.txt")), 1000000000);
}

}  // namespace
