// Folders through the executables: packed by MV50_EnCrypt (and morvex-kit encrypt) in every
// sub-format and archive format, unpacked by MV50_DeCrypt into a new folder, read by the real
// 7-Zip both ways, and hostile archives refused with nothing left behind.

#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/ContainerFiles.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/TestArchives.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// It contains a space, so it has to be quoted where it becomes part of a shell script.
const std::string kPassword = "folder pw";

// Runs the main executable inside the scratch folder, so the tests can name inputs and outputs
// without a path.
TRunResult Morvex(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

// Sets the access and modification times. AT_SYMLINK_NOFOLLOW gives the time to a link itself;
// without it, "outside link" would change the time of outside.txt.
void SetTime(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The tree of the round trips, below Folder/Name; "outside.txt" beside it is the target of
// a link that leaves the tree.
void MakeTree(const TTempFolder& folder, const std::string& name) {
  const std::string root = folder.File(name);
  fs::create_directories(root + "/nested/deeper/empty");
  fs::create_directories(root + "/empty top");
  folder.WriteFile(name + "/zero", "");
  // 5 << 20 is 5242880 bytes, or 5 MiB, of random data, which compression cannot shrink
  // noticeably.
  const TBytes big = RandomTestBytes(5 << 20, 7);
  folder.WriteFile(name + "/nested/big.bin", std::string(big.begin(), big.end()));
  folder.WriteFile(name + "/nested/deeper/Grüße ünd €.txt", "non-ASCII");
  folder.WriteFile(name + "/with space\nand newline", "odd name");
  folder.WriteFile(name + "/private", "0600");
  folder.WriteFile(name + "/tool", "0755");
  ::chmod((root + "/private").c_str(), 0600);
  ::chmod((root + "/tool").c_str(), 0755);
  folder.WriteFile("outside.txt", "not packed");
  // This link is relative and stays within the tree, while the next one holds an absolute path to
  // a file beside it.
  fs::create_symlink("nested/big.bin", root + "/inside link");
  fs::create_symlink(folder.File("outside.txt"), root + "/outside link");
  // Even seconds: ZIP's own time field counts in two-second steps.
  std::int64_t time = 1500000000;
  // The times are set last, because creating an entry changes the time of the folder it is in. The
  // first entry visited gets 1500000002, the next 1500000004 and so on. The root itself is not
  // visited and keeps its own time.
  for (const auto& entry : fs::recursive_directory_iterator(root)) SetTime(entry.path(), time += 2);
}

// A digest of the content, the permission bits and the modification time of every entry.
std::map<std::string, std::string> TreeState(const std::string& root) {
  // The snapshot supplies the names and contents. Each content is replaced by its hash, so that a
  // mismatch over the 5 MiB file does not print the file, and the mode and the time are appended
  // to it.
  std::map<std::string, std::string> state = FolderSnapshot(root);
  for (auto& [name, value] : state) {
    value = FormatText("%zx", std::hash<std::string>{}(value));
    struct stat info {};
    ::lstat((root + "/" + name).c_str(), &info);
    // The mode of a link is left out, as Linux does not use it; its time is still compared.
    if (!S_ISLNK(info.st_mode))
      value += FormatText(" mode %o", static_cast<unsigned>(info.st_mode & 07777));
    value += FormatText(" time %lld", static_cast<long long>(info.st_mtim.tv_sec));
  }
  return state;
}

// Takes the name of each finished step without its percentage: "100.00% ... Encode stream = Done"
// gives "Encode stream". The 4 is the length of "... ", which has to precede every mark.
std::vector<std::string> FinishedSteps(const std::string& out) {
  std::vector<std::string> steps;
  for (std::size_t end = out.find(" = Done"); end != std::string::npos;
       end = out.find(" = Done", end + 1))
    steps.push_back(out.substr(out.rfind("... ", end) + 4, end - out.rfind("... ", end) - 4));
  return steps;
}

// The umask is fixed first because the programs inherit it and unpacking applies it. Under 022 the
// modes 0600 and 0755 both come back unchanged, so the trees can be compared exactly.
TEST(FolderCommands, RoundTripInEveryFormat) {
  ::umask(022);
  // The first character of a label is the sub-format and decides which checks on the container's
  // bytes run below; a new case has to keep to that.
  const struct {
    const char* Label;
    std::vector<std::string> Encrypt;  // after IN OUT PASSWORD; empty: MV50_EnCrypt
    const char* FolderLine;
  } cases[] = {
      {"5, 7z", {}, "Yes (7-Zip format)"},
      {"5, tar", {"--archive", "{23170F69-40C1-278A-1000-000110EE0000}"}, "Yes (7-Zip format)"},
      {"5, ZIP", {"--archive", "{23170F69-40C1-278A-1000-000110010000}"}, "Yes (7-Zip format)"},
      {"4, 7z", {"--version", "4"}, "Yes (7-Zip format)"},
      {"3, ZIP", {"--version", "3"}, "Yes (ZIP format)"},
      {"2, ZIP", {"--version", "2"}, "Yes (ZIP format)"},
      {"1, ZIP", {"--version", "1"}, "Yes (ZIP format)"},
  };
  const TTempFolder folder;
  MakeTree(folder, "tree");
  const auto before = TreeState(folder.File("tree"));
  // Makes sure that the link in the source really leaves the tree, as otherwise the round trip
  // would not test such a link.
  ASSERT_EQ(fs::read_symlink(folder.File("tree/outside link")), folder.File("outside.txt"));
  for (const auto& c : cases) {
    TRunResult run;
    // An empty list selects the main executable, whose progress is checked as well; the other
    // cases go through the kit, with their options after the password.
    if (c.Encrypt.empty()) {
      run = Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword});
      EXPECT_EQ(FinishedSteps(run.Out),
                (std::vector<std::string>{"Pack folder", "Encode stream", "Calc HMAC"}));
    } else {
      std::vector<std::string> arguments{"encrypt", "tree", "tree.mvx", kPassword};
      arguments.insert(arguments.end(), c.Encrypt.begin(), c.Encrypt.end());
      run = RunProgram(MORVEX_KIT_PATH, arguments, "", folder.Path());
    }
    ASSERT_EQ(run.ExitStatus, 0) << c.Label << run.Out << run.Err;
    // The flags say "folder"; sub-format 5 then names the format the archive was packed in.
    const TBytes container = ReadFileBytes(folder.File("tree.mvx"));
    // Compares characters, so the flag byte is checked for sub-formats 4 and 5 only.
    if (c.Label[0] >= '4') {
      EXPECT_EQ(container.at(TMv51Offsets::Flags), 1) << c.Label;
    }
    if (c.Label[0] == '5') {
      TGUID stored{};
      std::copy_n(container.begin() + TMv51Offsets::Archive, stored.size(), stored.begin());
      // The identifier is the last option of the cases that choose an archive format; with no
      // options the stored one has to be that of 7z.
      EXPECT_EQ(GUIDToString(stored), c.Encrypt.empty() ? GUIDToString(kGuid7z) : c.Encrypt.back())
          << c.Label;
    }
    const TRunResult info = Morvex(folder, {"MV50_FileInfo", "tree.mvx"});
    // The text follows the sub-format and not the archive inside: tar and ZIP within sub-format 5
    // also show "7-Zip format".
    EXPECT_NE(info.Out.find(std::string("\nIs compressed folder: ") + c.FolderLine + "\n"),
              std::string::npos)
        << c.Label << info.Out;
    run = Morvex(folder, {"MV50_DeCrypt", "tree.mvx", "back", kPassword});
    ASSERT_EQ(run.ExitStatus, 0) << c.Label << run.Out;
    EXPECT_EQ(TreeState(folder.File("back")), before) << c.Label;
    // The link to this file has been unpacked by now, so its content shows that nothing was
    // written through the link.
    EXPECT_EQ(ReadFileText(folder.File("outside.txt")), "not packed");
    // The full listing also proves that no temporary file or folder was left beside the result.
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"back", "outside.txt", "tree", "tree.mvx"}))
        << c.Label;
    // Needed before the next case, because a target folder that holds anything is refused.
    fs::remove_all(folder.File("back"));
  }
}

TEST(FolderCommands, PermissionsAreMaskedAndNeverSpecial) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  folder.WriteFile("tree/setuid", "x");
  ::chmod(folder.File("tree/setuid").c_str(), 04777);
  ASSERT_EQ(Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword}).ExitStatus, 0);
  // The child inherits this umask. For the file, 04777 loses the setuid bit and 0777 without 027
  // leaves 0750. The old value is put back right after the run, before an assertion can end the
  // test.
  const mode_t old = ::umask(027);
  const TRunResult run = Morvex(folder, {"MV50_DeCrypt", "tree.mvx", "back", kPassword});
  ::umask(old);
  ASSERT_EQ(run.ExitStatus, 0) << run.Out;
  // The permissions compared here include the setuid, setgid and sticky bits, so equality also
  // shows that none of them is set.
  EXPECT_EQ(fs::status(folder.File("back/setuid")).permissions(), fs::perms(0750));
  EXPECT_EQ(fs::status(folder.File("back")).permissions(), fs::perms(0750));
}

TEST(FolderCommands, EntriesThatHoldNoDataAreNotPacked) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  // Opening a FIFO for reading waits for a writer, so a packer that treated it as a file could
  // hang instead of failing.
  ASSERT_EQ(::mkfifo(folder.File("tree/pipe").c_str(), 0600), 0);
  const TRunResult run = Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Out.find("ERROR: Folder entry pipe cannot be packed: only files, folders and "
                         "symbolic links can\n"),
            std::string::npos)
      << run.Out;
  // No container, not even a partial one, may remain after the refusal.
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"tree"});
}

// --- the real 7-Zip ------------------------------------------------------------------------

// The path of 7zz, or "" when the Debian package 7zip is not installed.
std::string SevenZipProgram() {
  // access with X_OK also passes over a file that this user may not run.
  for (const char* path : {"/usr/bin/7zz", "/usr/local/bin/7zz"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// 7-Zip rewrites links that leave the tree, so its tree keeps its links inside.
void MakeInteropTree(const TTempFolder& folder) {
  MakeTree(folder, "tree");
  fs::remove(folder.File("tree/outside link"));
}

TEST(FolderCommands, SevenZipUnpacksWhatWePack) {
  const std::string sevenZip = SevenZipProgram();
  if (sevenZip.empty()) GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
  const TTempFolder folder;
  MakeInteropTree(folder);
  const auto before = TreeState(folder.File("tree"));
  // The packing function is called directly, once for each format. The archive is named "packed"
  // without an extension, so 7-Zip has to recognize the format from the content.
  for (const TGUID& format : {kGuid7z, kGuidZip, kGuidTar}) {
    SevenZipFolder(folder.File("tree"), folder.File("packed"), format, {});
    const TRunResult run =
        RunProgram(sevenZip, {"x", "-snld", "-oout", "packed"}, "", folder.Path());
    ASSERT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
    EXPECT_EQ(TreeState(folder.File("out")), before) << GUIDToString(format);
    // Both are removed so that the next format starts with neither an old tree nor an old archive.
    fs::remove_all(folder.File("out"));
    fs::remove(folder.File("packed"));
  }
}

TEST(FolderCommands, WeUnpackWhatSevenZipPacks) {
  const std::string sevenZip = SevenZipProgram();
  if (sevenZip.empty()) GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
  const TTempFolder folder;
  MakeInteropTree(folder);
  const auto before = TreeState(folder.File("tree"));
  const std::pair<const char*, TGUID> formats[] = {{"a.7z", kGuid7z}, {"a.zip", kGuidZip}};
  for (const auto& [name, format] : formats) {
    // Run from within the tree on ".", so the entries carry no leading "tree/" and unpack straight
    // into the target. The archive's path is absolute because the working directory is not the
    // scratch folder. The switch -snl stores symbolic links as links.
    const TRunResult packed = RunProgram(sevenZip, {"a", "-snl", "-mtc=on", folder.File(name), "."},
                                         "", folder.File("tree"));
    ASSERT_EQ(packed.ExitStatus, 0) << packed.Out << packed.Err;
    // Wraps the finished archive in a container under the identifier of its format, so the
    // executable unpacks an archive that this program did not pack.
    WriteFolderContainer(folder.File(name), folder.File("c.mvx"), format, kPassword);
    const TRunResult run = Morvex(folder, {"MV50_DeCrypt", "c.mvx", "back", kPassword});
    ASSERT_EQ(run.ExitStatus, 0) << name << run.Out;
    EXPECT_EQ(TreeState(folder.File("back")), before) << name;
    fs::remove_all(folder.File("back"));
  }
}

// --- hostile archives ----------------------------------------------------------------------

TEST(FolderCommands, HostileArchivesAreRefusedWithNothingLeft) {
  const TTempFolder folder;
  // Every path an entry could escape to lies in the scratch folder as well.
  fs::create_directory(folder.File("outside"));
  folder.WriteFile("outside/secret", "secret");
  const std::string outside = folder.File("outside");
  // A harmless entry placed before the refused one in many cases. It may already be unpacked when
  // the refusal comes, and the checks below then show that it was removed again.
  const TTestEntry file{"a", AE_IFREG, "a"};
  std::vector<TTestEntry> many;
  // The offending entry comes after 100000 valid ones, so the refusal and the cleaning up are also
  // tested late in a large archive.
  for (int i = 0; i < 100000; ++i) many.push_back({FormatText("e/%06d", i), AE_IFREG});
  many.push_back({"../escape", AE_IFREG, "x"});
  const struct {
    const char* Label;
    TTestArchiveFormat Format;
    // After the path and the type, the cases give the content, the target of a symbolic link, the
    // target of a hard link and a stated size. The size case claims 10 << 30, or 10737418240
    // bytes, for three bytes of content; that number needs 64 bits, hence the std::int64_t.
    std::vector<TTestEntry> Entries;
    std::string Error;
  } cases[] = {
      {"dot dot",
       TTestArchiveFormat::Tar,
       {file, {"../escape", AE_IFREG, "x"}},
       "Archive entry ../escape refused: it leads out of the folder"},
      {"absolute",
       TTestArchiveFormat::Tar,
       {file, {outside + "/abs", AE_IFREG, "x"}},
       "Archive entry " + outside + "/abs refused: absolute paths are not unpacked"},
      {"inner dot dot",
       TTestArchiveFormat::Zip,
       {{"a/../../b", AE_IFREG, "x"}},
       "Archive entry a/../../b refused: it leads out of the folder"},
      {"through a link",
       TTestArchiveFormat::Tar,
       {{"l", AE_IFLNK, "", outside}, {"l/x", AE_IFREG, "x"}},
       "Archive entry l/x refused: it passes through a symbolic link"},
      {"hard link out",
       TTestArchiveFormat::Tar,
       {file, {"h", AE_IFREG, "", "", outside + "/secret"}},
       "Archive entry h refused: absolute paths are not unpacked"},
      {"hard link up",
       TTestArchiveFormat::Tar,
       {{"h", AE_IFREG, "", "", "../outside/secret"}},
       "Archive entry h refused: it leads out of the folder"},
      {"FIFO",
       TTestArchiveFormat::Tar,
       {file, {"p", AE_IFIFO}},
       "Archive entry p refused: only files, folders and links are unpacked"},
      {"device",
       TTestArchiveFormat::Tar,
       {file, {"d", AE_IFCHR}},
       "Archive entry d refused: only files, folders and links are unpacked"},
      {"10 GiB stated",
       TTestArchiveFormat::Tar,
       {{"huge", AE_IFREG, "end", "", "", std::int64_t{10} << 30}},
       "Archive entry huge refused: it is larger than the archive"},
      {"twice", TTestArchiveFormat::Tar, {file, file}, "Archive entry a refused: it appears twice"},
      {"100,000 empty entries", TTestArchiveFormat::Zip, many,
       "Archive entry ../escape refused: it leads out of the folder"},
  };
  for (const auto& c : cases) {
    WriteTestArchive(folder.File("hostile"), c.Format, c.Entries);
    // The container states the archive's format, so the identifier has to match the one the
    // archive was written in.
    const TGUID format = c.Format == TTestArchiveFormat::Tar ? kGuidTar : kGuidZip;
    WriteFolderContainer(folder.File("hostile"), folder.File("c.mvx"), format, kPassword);
    // Removed before the run, so that the listing afterwards holds just the container and the
    // outside folder.
    fs::remove(folder.File("hostile"));
    const TRunResult run = Morvex(folder, {"MV50_DeCrypt", "c.mvx", "target", kPassword});
    EXPECT_EQ(run.ExitStatus, 1) << c.Label;
    // Only the end is compared, because progress lines may come before the error.
    EXPECT_TRUE(run.Out.ends_with("ERROR: " + c.Error + "\n\n")) << c.Label << run.Out;
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"c.mvx", "outside"}))
        << c.Label;
    // Catches a write that got out through a link or an absolute path, and a change to the file
    // the hard link case aims at.
    EXPECT_EQ(FolderSnapshot(outside), (std::map<std::string, std::string>{{"secret", "secret"}}))
        << c.Label;
  }
}

// --- the target ----------------------------------------------------------------------------

TEST(FolderCommands, AnExistingTargetIsRefusedBeforeDecryptionUnlessItIsAnEmptyFolder) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  folder.WriteFile("tree/a", "a");
  ASSERT_EQ(Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword}).ExitStatus, 0);
  folder.WriteFile("file", "keep");
  fs::create_directory(folder.File("full"));
  folder.WriteFile("full/x", "keep");
  fs::create_directory(folder.File("linked"));
  // The folder behind the link is empty, yet the target is refused: only a real empty folder is
  // accepted, not a link to one.
  fs::create_directory_symlink("linked", folder.File("link"));
  for (const char* target : {"file", "full", "link"}) {
    const auto before = FolderSnapshot(folder.Path());
    // The wrong password shows that nothing was decrypted: the target is refused first.
    const TRunResult run = Morvex(folder, {"MV50_DeCrypt", "tree.mvx", target, "wrong"});
    EXPECT_EQ(run.ExitStatus, 1);
    // The whole output is this one error, so no progress was shown before the refusal.
    EXPECT_EQ(run.Out, FormatText("ERROR: Output folder %s already exists\n\n", target));
    EXPECT_EQ(FolderSnapshot(folder.Path()), before) << target;
  }
  fs::create_directory(folder.File("empty"));
  const TRunResult run = Morvex(folder, {"MV50_DeCrypt", "tree.mvx", "empty", kPassword});
  ASSERT_EQ(run.ExitStatus, 0) << run.Out;
  // Compares the snapshots alone, without the modes and times that TreeState would add.
  EXPECT_EQ(FolderSnapshot(folder.File("empty")), FolderSnapshot(folder.File("tree")));
}

// A kill while the folder is unpacked: the target stays as it was (here an empty folder),
// whatever the temporary folder beside it holds.
TEST(FolderCommands, AKillDuringUnpackingLeavesTheTargetAsItWas) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  // The files are empty but numerous, which keeps the unpacking busy long enough for the loop
  // below to catch it halfway.
  for (int i = 0; i < 20000; ++i) folder.WriteFile(FormatText("tree/%05d", i), "");
  ASSERT_EQ(Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword}).ExitStatus, 0);
  fs::create_directory(folder.File("target"));
  // Absolute paths, because the process is spawned directly and keeps the working directory of the
  // test.
  const std::string containerPath = folder.File("tree.mvx");
  const std::string targetPath = folder.File("target");
  const std::vector<std::string> arguments{MORVEX_CLI_PATH, "MV50_DeCrypt", containerPath,
                                           targetPath, kPassword};
  // The pointers refer to the strings in arguments, which must stay unchanged until the process
  // has been spawned. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is standard output, so the progress does not mix with the output of the test.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, MORVEX_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Killed once the temporary folder has its first entries.
  bool unpacking = false;
  // Gives up after 20000 looks with a pause of 200 microseconds each, at least 4 seconds in all,
  // so a program that never unpacks cannot hang the test. The process is killed and waited for in
  // either case, before any assertion can leave the test.
  for (int i = 0; i < 20000 && !unpacking; ++i) {
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      if (entry.path().filename().string().starts_with("_Tmp_") && entry.is_directory() &&
          !fs::is_empty(entry.path()))
        unpacking = true;
    if (!unpacking) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(unpacking) << "the unpacking was not seen";
  // A process that had already finished reports a normal exit instead of a signal, and the checks
  // below would then say nothing about an interruption.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the unpacking ended before the kill";
  EXPECT_TRUE(fs::is_directory(targetPath));
  EXPECT_TRUE(fs::is_empty(targetPath));
}

// On a file system of 8 MiB (a tmpfs of the test's own mount namespace, inside its scratch
// folder), a folder that needs 16 MiB is refused before its file is begun, and nothing of it
// stays. The small archive states the size of the file it holds.
TEST(FolderCommands, AFolderLargerThanTheFreeSpaceIsRefused) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  // 16 << 20 is 16777216 zero bytes, twice the size of the small file system. They compress so
  // well that the container stays below 1 MiB and fits on it with room to spare.
  folder.WriteFile("tree/zeros", std::string(16 << 20, '\0'));
  ASSERT_EQ(Morvex(folder, {"MV50_EnCrypt", "tree", "c.mvx", kPassword}).ExitStatus, 0);
  ASSERT_LT(fs::file_size(folder.File("c.mvx")), 1u << 20);
  fs::create_directory(folder.File("small"));
  // The shell receives the executable's path as $0. The log is written to the parent folder, since
  // the tmpfs disappears together with the namespace. The program's own status is printed instead
  // of returned, and ls -A would also list a leftover whose name begins with a dot.
  const TRunResult run = RunProgram(
      "/usr/bin/unshare",
      {"-m", "--propagation", "private", "sh", "-c",
       "mount -t tmpfs -o size=8m tmpfs small || exit 99; cp c.mvx small/ && cd small && \"$0\" "
       "MV50_DeCrypt c.mvx target '" +
           kPassword + "' > ../log; echo \"status $?\"; ls -A",
       MORVEX_CLI_PATH},
      "", folder.Path());
  // Status 99 is the script's own sign that the mount failed, and 1 is what unshare returns when
  // it may not create the namespace. A failing decryption cannot be mistaken for either, because
  // the script ends with the status of ls.
  if (run.ExitStatus == 99 || run.ExitStatus == -1 || run.ExitStatus == 1)
    GTEST_SKIP() << "no mount namespace for a small file system here: " << run.Err;
  // The program failed with 1, and only the container is left on the small file system.
  EXPECT_EQ(run.Out, "status 1\nc.mvx\n");
  EXPECT_TRUE(
      ReadFileText(folder.File("log"))
          .ends_with("ERROR: Not enough free space to unpack the folder (at entry zeros)\n\n"));
}

// libarchive is loaded only for folders: with a broken copy first on the library path, a
// file is still encrypted, and a folder is neither packed nor unpacked, with the loader's
// reason, and nothing of it is left.
TEST(FolderCommands, OnlyFoldersNeedLibarchive) {
  const TTempFolder folder;
  fs::create_directory(folder.File("tree"));
  folder.WriteFile("tree/a.txt", "in a folder");
  folder.WriteFile("file.txt", "alone");
  // Packed while the real library is still found, so that the later attempt to unpack has a valid
  // container.
  ASSERT_EQ(Morvex(folder, {"MV50_EnCrypt", "tree", "tree.mvx", kPassword}).ExitStatus, 0);
  fs::create_directory(folder.File("lib"));
  // It bears the file name the loader looks for. The loader stops with an error at this text file
  // instead of searching further, and the expected message names its path.
  folder.WriteFile("lib/libarchive.so.13", "not a library");
  // Sets the library path through env for this one run, which leaves the environment of the test
  // itself unchanged.
  const auto morvexWithout = [&](const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"LD_LIBRARY_PATH=" + folder.File("lib"), MORVEX_CLI_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/env", command, "", folder.Path());
  };
  // Ends where the loader's own reason begins, as that wording is not fixed by this program.
  const std::string refused =
      "ERROR: Folders need libarchive: " + folder.File("lib/libarchive.so.13") + ": ";
  TRunResult run = morvexWithout({"MV50_EnCrypt", "file.txt", "file.mvx", kPassword});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
  run = morvexWithout({"MV50_EnCrypt", "tree", "again.mvx", kPassword});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Out.find(refused), std::string::npos) << run.Out;
  run = morvexWithout({"MV50_DeCrypt", "tree.mvx", "back", kPassword});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Out.find(refused), std::string::npos) << run.Out;
  // file.mvx is there, but neither again.mvx nor back, so both refused commands left nothing
  // behind.
  EXPECT_EQ(FolderEntries(folder.Path()),
            (std::vector<std::string>{"file.mvx", "file.txt", "lib", "tree", "tree.mvx"}));
}

}  // namespace
