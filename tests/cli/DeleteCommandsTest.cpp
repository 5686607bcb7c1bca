/*
 * Runs DeleteFile and DeleteFolder through the executable on trees built in a scratch folder, then
 * compares the report, the exit status and what is left on the disk. The report on a folder begins
 * with a caution that names the resolved path, while the lines after it repeat the path as it was
 * given. Tests therefore build the caution from the canonical path, or skip to the first START
 * line. Where the file system decides the order of the entries, SortedLines puts both sides in
 * order before they are compared.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DeleteCommandOutput.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

// chattr +i makes a folder's entries impossible to remove, even for root.
bool MakeImmutable(const std::string& path, bool on) {
  // A missing tool, a lacking right and a file system without the flag all end in a nonzero status
  // and so in false; the tool's own message is dropped.
  return std::system(
             ("chattr " + std::string(on ? "+i " : "-i ") + path + " 2>/dev/null").c_str()) == 0;
}

// Control characters in a name could forge report lines or drive the terminal.
TEST(DeleteCommands, DeleteFileWipesAndPrintsItsLine) {
  // In the second name the newline, ESC and DEL each become one question mark, and so do the two
  // bytes C2 9B together, because they are the UTF-8 form of the single control character U+009B.
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"secret.txt", "secret.txt"}, {"a\nDONE\x1b[2J\x7f\xc2\x9b", "a?DONE?[2J??"}}) {
    TTempFolder folder;
    folder.WriteFile(name, "top secret");
    const TRunResult run = RunIn(folder, {"DeleteFile", name});
    EXPECT_EQ(run.Out, "Delete file: " + shown + "\n");
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
  }
}

TEST(DeleteCommands, DeleteFolderShowsTheCautionCountsDownAndWipesTheTree) {
  TTempFolder folder;
  fs::create_directories(folder.File("victim/inner"));
  folder.WriteFile("victim/inner/a", "a");
  // The folder sub has to exist, or the system could not resolve sub/../victim.
  fs::create_directories(folder.File("sub"));
  const std::string full = fs::canonical(folder.Path()).string() + "/victim";

  const TRunResult run = RunIn(folder, {"DeleteFolder", "sub/../victim"});
  // A folder is reported as done only after everything in it, so the inner folder closes before
  // the outer one.
  EXPECT_EQ(run.Out, FolderCaution(full) +
                         "START Delete folder: sub/../victim\n"
                         "START Delete folder: sub/../victim/inner\n"
                         "Delete file: sub/../victim/inner/a\n"
                         "DONE Deleting folder: sub/../victim/inner\n"
                         "DONE Deleting folder: sub/../victim\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_FALSE(fs::exists(folder.File("victim")));
}

TEST(DeleteCommands, AnIncompleteWipeIsAnError) {
  TTempFolder folder;
  fs::create_directories(folder.File("locked"));
  folder.WriteFile("locked/stuck", "data");
  if (!MakeImmutable(folder.File("locked"), true)) GTEST_SKIP() << "chattr is not available here";

  const TRunResult file = RunIn(folder, {"DeleteFile", "locked/stuck"});
  const TRunResult tree = RunIn(folder, {"DeleteFolder", "locked"});
  // Cleared before the first check, because a failed assertion would leave the test early and
  // nothing in the folder can be removed while the flag is set.
  MakeImmutable(folder.File("locked"), false);

  EXPECT_EQ(file.Out, "Delete file: locked/stuck\n" +
                          ErrorLine("File locked/stuck was not deleted completely"));
  EXPECT_EQ(file.ExitStatus, 1);
  // Cutting at the first START leaves out the caution.
  EXPECT_EQ(tree.Out.substr(tree.Out.find("START")),
            "START Delete folder: locked\nDelete file: locked/stuck\nERROR Deleting folder "
            "contents: locked\n" +
                ErrorLine("Directory locked was not deleted completely"));
  EXPECT_EQ(tree.ExitStatus, 1);
  EXPECT_TRUE(fs::exists(folder.File("locked/stuck")));
}

// Splits text into lines and sorts them, for reports whose order follows the directory. A last
// line without a newline counts too: "b\na" gives "a" and "b", since the search then returns npos,
// substr stops at the end of the text and start is set to the size.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Binding creates the socket's file, which stays after the descriptor is closed.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, so that at least one zero byte of the cleared address remains behind the copied
  // path.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// Entries that cannot or must not be overwritten lose only their names, and names made to
// forge report lines or drive the terminal are printed harmlessly.
TEST(DeleteCommands, DeleteFolderRemovesWhatItMustNotOverwrite) {
  TTempFolder folder;
  fs::create_directories(folder.File("tree"));
  folder.WriteFile("kept", "backup copy");
  // Both names share one inode, so overwriting tree/linked would destroy the content of kept as
  // well.
  fs::create_hard_link(folder.File("kept"), folder.File("tree/linked"));
  ASSERT_EQ(::mkfifo(folder.File("tree/fifo").c_str(), 0600), 0);
  MakeSocket(folder.File("tree/socket"));
  folder.WriteFile("tree/evil\n\x1b[2J", "secret");

  const TRunResult run = RunIn(folder, {"DeleteFolder", "tree"});
  const std::string full = fs::canonical(folder.Path()).string() + "/tree";
  // rfind from position 0 is a test for a prefix. It must hold before the caution's length is cut
  // off below.
  ASSERT_EQ(run.Out.rfind(FolderCaution(full), 0), 0u) << run.Out;
  EXPECT_EQ(SortedLines(run.Out.substr(FolderCaution(full).size())),
            SortedLines("START Delete folder: tree\n"
                        "tree/linked has other hard links: removed, not wiped\n"
                        "tree/fifo is a device, pipe or socket: removed, not wiped\n"
                        "tree/socket is a device, pipe or socket: removed, not wiped\n"
                        "Delete file: tree/evil??[2J\n"
                        "DONE Deleting folder: tree\n"));
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_FALSE(fs::exists(folder.File("tree")));
  EXPECT_EQ(ReadFileText(folder.File("kept")), "backup copy");
}

// Every step goes through descriptors, so a tree whose paths exceed PATH_MAX still goes.
TEST(DeleteCommands, DeleteFolderWipesATreeDeeperThanPathMax) {
  TTempFolder folder;
  const std::string level(200, 'd');
  ASSERT_EQ(::mkdir(folder.File("deep").c_str(), 0700), 0);
  int dir = ::open(folder.File("deep").c_str(), O_RDONLY | O_DIRECTORY);
  std::size_t depth = 0;
  // Each level adds 201 bytes, the name and a slash. With a PATH_MAX of 4096, 20 levels give 4020
  // and the loop goes on; 21 give 4221 and it stops.
  for (; depth * (level.size() + 1) <= PATH_MAX; ++depth) {
    // Made relative to the open parent, since the system refuses a whole path of this length.
    ASSERT_EQ(::mkdirat(dir, level.c_str(), 0700), 0);
    const int inner = ::openat(dir, level.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    dir = inner;
  }
  const int file = ::openat(dir, "bottom", O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::write(file, "secret", 6), 6);
  ::close(file);
  ::close(dir);

  const TRunResult run = RunIn(folder, {"DeleteFolder", "deep"});
  std::string bottom = "deep";
  for (std::size_t i = 0; i < depth; ++i) bottom += "/" + level;
  EXPECT_NE(run.Out.find("Delete file: " + bottom + "/bottom\n"), std::string::npos);
  // The last line, "DONE Deleting folder: deep" with its newline, is 27 characters long.
  EXPECT_EQ(run.Out.substr(run.Out.size() - 27), "DONE Deleting folder: deep\n");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_FALSE(fs::exists(folder.File("deep")));
}

}  // namespace
