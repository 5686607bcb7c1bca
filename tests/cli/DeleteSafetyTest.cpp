// The wipe through the executable where a wrong step would reach beyond what it was given:
// roots of file systems, mounts inside a tree, the block device under a file. Each run
// happens in a mount namespace made for it, and every path it is given lies in the test's
// own scratch folder (or is the root of a jail built there), so a faulty wipe can destroy
// nothing else.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/DeleteCommandOutput.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string Refusal(const std::string& path) {
  return "Refusing to wipe " + path + ": it is the root of a file system";
}

// The start of a command line that runs the rest in a private mount namespace with root's
// powers inside it; empty when this system grants neither a user namespace nor root.
std::vector<std::string> MountNamespace(bool needRealRoot) {
  std::vector<std::vector<std::string>> candidates;
  if (!needRealRoot) candidates.push_back({"/usr/bin/unshare", "--mount", "--map-root-user"});
  if (::geteuid() == 0) candidates.push_back({"/usr/bin/unshare", "--mount"});
  for (const auto& prefix : candidates) {
    std::vector<std::string> probe(prefix.begin() + 1, prefix.end());
    probe.push_back("/bin/true");
    if (RunProgram(prefix.front(), probe).ExitStatus == 0) return prefix;
  }
  return {};
}

// Runs Script with sh in a private mount namespace, in Folder, with $MORVEX set to the
// executable. Exit status 77 means the script found a tool or device missing.
TRunResult RunScript(const std::vector<std::string>& prefix, const TTempFolder& folder,
                     const std::string& script) {
  std::vector<std::string> arguments(prefix.begin() + 1, prefix.end());
  for (const char* word : {"/usr/bin/env", "MORVEX=" MORVEX_CLI_PATH, "/bin/sh", "-c"})
    arguments.push_back(word);
  arguments.push_back(script);
  return RunProgram(prefix.front(), arguments, "", folder.Path());
}

// A jail holding the executable and its libraries; run as its root, "/" is the jail.
void BuildJail(const std::string& jail) {
  const std::string script = "set -e; cd '" + jail +
                             "'; mkdir tmp; cp \"$MORVEX\" morvex; ln -s / link; "
                             "for lib in $(ldd \"$MORVEX\" | grep -o '/[^ ]*'); do "
                             "mkdir -p .$(dirname $lib); cp -L $lib .$lib; done";
  fs::create_directories(jail);
  ASSERT_EQ(
      RunProgram("/usr/bin/env", {"MORVEX=" MORVEX_CLI_PATH, "/bin/sh", "-c", script}).ExitStatus,
      0);
}

// The address sanitizer finds the stack's bounds through /proc when an exception is
// thrown; the jail has no /proc, and mounting one would expose the kernel's settings to a
// wipe gone wrong.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

struct TRootCase {
  const char* Given;
  bool LiteralForm;
  const char* Name;
};

// Test listings show the spelling, not the record's bytes.
void PrintTo(const TRootCase& rootCase, std::ostream* out) { *out << rootCase.Given; }

class RootOfJail : public ::testing::TestWithParam<TRootCase> {};

// Every spelling of the root is refused with nothing touched. The run sees the jail as
// "/", so even a wipe that went ahead could reach only the jail.
TEST_P(RootOfJail, IsRefusedWithNothingTouched) {
  if (kSanitizedBuild) GTEST_SKIP() << "the address sanitizer needs /proc, which the jail lacks";
  const std::vector<std::string> prefix = MountNamespace(false);
  if (prefix.empty()) GTEST_SKIP() << "no mount namespace for a jail on this system";
  TTempFolder folder;
  const std::string jail = folder.File("jail");
  BuildJail(jail);
  const auto before = FolderSnapshot(jail);

  std::vector<std::string> arguments(prefix.begin() + 1, prefix.end());
  for (const std::string word :
       {"/usr/sbin/chroot", jail.c_str(), "/morvex", "DeleteFolder", GetParam().Given})
    arguments.push_back(word);
  const TRunResult run = RunProgram(prefix.front(), arguments, "", folder.Path());

  EXPECT_EQ(run.Out, FolderCaution("/") +
                         ErrorLine(GetParam().LiteralForm
                                       ? "Sorry, but this program will not destroy your computer."
                                       : Refusal("/")));
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(FolderSnapshot(jail), before);
}

INSTANTIATE_TEST_SUITE_P(Spellings, RootOfJail,
                         ::testing::Values(TRootCase{"/", true, "Root"},
                                           TRootCase{"/.", false, "RootDot"},
                                           TRootCase{"//", false, "DoubleSlash"},
                                           TRootCase{"/tmp/..", false, "TmpDotDot"},
                                           TRootCase{"/link", false, "LinkToRoot"}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// A mounted file system's root is refused as a whole, whatever device it shares.
TEST(DeleteSafety, MountPointsAreRefused) {
  const std::vector<std::string> prefix = MountNamespace(false);
  if (prefix.empty()) GTEST_SKIP() << "no mount namespace on this system";
  for (const char* mount : {"mount -t tmpfs tmpfs mnt", "mount --bind mnt mnt"}) {
    TTempFolder folder;
    fs::create_directories(folder.File("mnt"));
    const TRunResult run = RunScript(prefix, folder,
                                     std::string(mount) +
                                         " && echo kept > mnt/data && \"$MORVEX\" DeleteFolder "
                                         "mnt; s=$?; cat mnt/data; exit $s");
    const std::string full = fs::canonical(folder.Path()).string() + "/mnt";
    EXPECT_EQ(run.Out, FolderCaution(full) + ErrorLine(Refusal(full)) + "kept\n") << mount;
    EXPECT_EQ(run.ExitStatus, 1) << mount;
  }
}

// The walk never enters another mount: neither a tmpfs nor a bind mount of a folder
// outside the tree (same device) loses content or permissions; the rest of the tree goes.
TEST(DeleteSafety, MountsInsideATreeAreLeftAlone) {
  const std::vector<std::string> prefix = MountNamespace(false);
  if (prefix.empty()) GTEST_SKIP() << "no mount namespace on this system";
  TTempFolder folder;
  for (const char* dir : {"tree/tmpfs", "tree/bound", "outside"})
    fs::create_directories(folder.File(dir));
  folder.WriteFile("tree/file", "gone");
  folder.WriteFile("outside/data", "kept outside");
  const auto outsideBefore = FolderSnapshot(folder.File("outside"));
  struct stat outsideStat {};
  ASSERT_EQ(::stat(folder.File("outside").c_str(), &outsideStat), 0);

  const TRunResult run =
      RunScript(prefix, folder,
                "mount -t tmpfs tmpfs tree/tmpfs && echo kept > tree/tmpfs/data && mount --bind "
                "outside tree/bound && \"$MORVEX\" DeleteFolder tree; s=$?; cat tree/tmpfs/data; "
                "ls tree; exit $s");

  const std::string out = run.Out.substr(run.Out.find("START"));
  for (const char* line : {"tree/tmpfs is another file system: not wiped\n",
                           "tree/bound is another file system: not wiped\n",
                           "Delete file: tree/file\n", "ERROR Deleting folder contents: tree\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  EXPECT_NE(
      out.find(ErrorLine("Directory tree was not deleted completely") + "kept\nbound\ntmpfs\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(FolderSnapshot(folder.File("outside")), outsideBefore);
  struct stat outsideAfter {};
  ASSERT_EQ(::stat(folder.File("outside").c_str(), &outsideAfter), 0);
  EXPECT_EQ(outsideAfter.st_mode, outsideStat.st_mode);
}

// Unless each pass is forced to the device before the file is truncated, the page cache
// drops the passes and the original blocks stay readable on the disk.
TEST(DeleteSafety, PassesReachTheBlockDevice) {
  const std::vector<std::string> prefix = MountNamespace(true);
  if (prefix.empty()) GTEST_SKIP() << "a loop mount needs root";
  TTempFolder folder;
  fs::create_directories(folder.File("mnt"));
  const TRunResult run =
      RunScript(prefix, folder,
                "truncate -s 32M disk.img && mkfs.ext4 -q -F disk.img >/dev/null 2>&1 || exit 77; "
                "mount -o loop disk.img mnt 2>/dev/null || exit 77; "
                "yes MORVEX-WIPE-MARKER | head -c 1048576 > mnt/secret && sync && "
                "\"$MORVEX\" DeleteFile mnt/secret; s=$?; umount mnt; exit $s");
  if (run.ExitStatus == 77) GTEST_SKIP() << "no ext4 tools or loop devices here";
  EXPECT_EQ(run.Out, "Delete file: mnt/secret\n");
  EXPECT_EQ(run.ExitStatus, 0);
  const std::string disk = ReadFileText(folder.File("disk.img"));
  ASSERT_GT(disk.size(), 0u);
  EXPECT_EQ(disk.find("MORVEX-WIPE-MARKER"), std::string::npos)
      << "the original data is still on the disk";
}

}  // namespace
