// Who may read what the commands write: decrypted plaintext is its owner's alone, a replaced
// file keeps its permissions and owner, and an output link is followed only as the kernel's
// rules for links allow.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
// Without a line break: the 1.0 format takes printable text only.
const std::string kPlain = "plain text that only its owner may read";
const std::string kPassword = "pw";

// The process's umask for the life of this object (the tools inherit it).
class TScopedUmask {
 public:
  explicit TScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~TScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

struct TCommandPair {
  std::string Encrypt, Decrypt;
  std::vector<std::string> Key;  // argument 4, when the format takes one
};

const TCommandPair kPairs[] = {
    {"MV50_EnCrypt", "MV50_DeCrypt", {kPassword}}, {"MV32_EnCrypt", "MV32_DeCrypt", {kPassword}},
    {"MV30_EnCrypt", "MV30_DeCrypt", {kPassword}}, {"MV22_EnCrypt", "MV22_DeCrypt", {"7"}},
    {"MV21_EnCrypt", "MV21_DeCrypt", {"7"}},       {"MV20_EnCrypt", "MV20_DeCrypt", {}},
    {"MV10_EnCrypt", "MV10_DeCrypt", {}},
};

TRunResult RunCommand(const std::string& word, const std::string& in, const std::string& out,
                      const std::vector<std::string>& key, const std::string& folder) {
  std::vector<std::string> arguments = {word, in, out};
  arguments.insert(arguments.end(), key.begin(), key.end());
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder);
}

TEST(OutputPermissions, NewPlaintextIsPrivateAndReplacedFilesKeepModeAndOwner) {
  const TScopedUmask umask022(022);
  for (const TCommandPair& pair : kPairs) {
    TTempFolder folder;
    folder.WriteFile("plain.txt", kPlain);
    ASSERT_EQ(RunCommand(pair.Encrypt, "plain.txt", "enc", pair.Key, folder.Path()).ExitStatus, 0);
    EXPECT_EQ(ModeOf(folder.File("enc")), 0644u) << pair.Encrypt;
    ASSERT_EQ(RunCommand(pair.Decrypt, "enc", "new", pair.Key, folder.Path()).ExitStatus, 0);
    EXPECT_EQ(ReadFileText(folder.File("new")), kPlain) << pair.Decrypt;
    EXPECT_EQ(ModeOf(folder.File("new")), 0600u) << pair.Decrypt;

    for (const mode_t mode : {0600u, 0640u}) {
      for (const auto& [word, in] : {std::pair{pair.Encrypt, "plain.txt"}, {pair.Decrypt, "enc"}}) {
        const std::string out = folder.WriteFile("existing", "old");
        ::chmod(out.c_str(), mode);
        // Only root may hand the old file to another user, and so test that it stays his.
        const bool root = ::getuid() == 0;
        if (root) {
          ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(RunCommand(word, in, "existing", pair.Key, folder.Path()).ExitStatus, 0) << word;
        EXPECT_EQ(ModeOf(out), mode) << word;
        struct stat info {};
        ASSERT_EQ(::stat(out.c_str(), &info), 0);
        if (root) {
          EXPECT_EQ(info.st_uid, kNobody) << word;
          EXPECT_EQ(info.st_gid, kNobody) << word;
        }
      }
    }
  }
}

TEST(OutputPermissions, EncryptionAndDecryptionWriteThroughALink) {
  TTempFolder folder;
  folder.WriteFile("plain.txt", kPlain);
  fs::create_directory(folder.File("real"));
  for (const TCommandPair& pair : {kPairs[0], kPairs[2]}) {
    folder.WriteFile("real/enc", "old");
    folder.WriteFile("real/dec", "old");
    fs::create_symlink("real/enc", folder.File("enc-link"));
    fs::create_symlink("real/dec", folder.File("dec-link"));
    ASSERT_EQ(RunCommand(pair.Encrypt, "plain.txt", "enc-link", pair.Key, folder.Path()).ExitStatus,
              0);
    ASSERT_EQ(RunCommand(pair.Decrypt, "enc-link", "dec-link", pair.Key, folder.Path()).ExitStatus,
              0);
    EXPECT_TRUE(fs::is_symlink(folder.File("enc-link"))) << pair.Encrypt;
    EXPECT_TRUE(fs::is_symlink(folder.File("dec-link"))) << pair.Decrypt;
    EXPECT_NE(ReadFileText(folder.File("real/enc")), "old") << pair.Encrypt;
    EXPECT_EQ(ReadFileText(folder.File("real/dec")), kPlain) << pair.Decrypt;
    EXPECT_EQ(FolderSnapshot(folder.File("real")).size(), 2u);
    fs::remove(folder.File("enc-link"));
    fs::remove(folder.File("dec-link"));
  }
}

// fs.protected_symlinks set to 1 for the life of this object (the setting it had is put
// back); Active is false where it cannot be set.
class TProtectedSymlinks {
 public:
  TProtectedSymlinks() : previous_(ReadFileText(kPath)) {
    if (previous_.empty()) return;
    if (previous_ != "1\n") std::ofstream(kPath) << "1\n";
    active_ = ReadFileText(kPath) == "1\n";
  }
  ~TProtectedSymlinks() {
    if (!previous_.empty() && previous_ != "1\n") std::ofstream(kPath) << previous_;
  }
  bool Active() const { return active_; }

 private:
  static constexpr const char* kPath = "/proc/sys/fs/protected_symlinks";
  std::string previous_;
  bool active_ = false;
};

// Another user plants out.txt -> the victim's file in a sticky, world-writable folder; root
// writing out.txt there must be refused as a shell redirect would be.
TEST(OutputPermissions, APlantedLinkInAStickyFolderIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "planting another user's link takes root";
  const TProtectedSymlinks protection;
  if (!protection.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 1 here";
  TTempFolder folder;
  folder.WriteFile("plain.txt", kPlain);
  const std::string victim = folder.WriteFile("victim", "the victim's data");
  fs::create_directory(folder.File("shared"));
  ::chmod(folder.File("shared").c_str(), 01777);
  const std::string planted = folder.File("shared/out.txt");
  fs::create_symlink(victim, planted);
  ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
  for (const TCommandPair& pair : {kPairs[0], kPairs[2]}) {
    ASSERT_EQ(RunCommand(pair.Encrypt, "plain.txt", "enc", pair.Key, folder.Path()).ExitStatus, 0);
    for (const auto& [word, in] : {std::pair{pair.Encrypt, "plain.txt"}, {pair.Decrypt, "enc"}}) {
      const TRunResult run = RunCommand(word, in, "shared/out.txt", pair.Key, folder.Path());
      EXPECT_EQ(run.ExitStatus, 1) << word;
      const std::string refusal =
          "ERROR: Cannot create file \"shared/out.txt\". Permission denied\n\n";
      EXPECT_TRUE(run.Out.ends_with(refusal)) << word << ": " << run.Out;
      EXPECT_EQ(ReadFileText(victim), "the victim's data") << word;
      EXPECT_EQ(FolderSnapshot(folder.File("shared")),
                (std::map<std::string, std::string>{{"out.txt", "-> " + victim}}))
          << word;
    }
  }
}

}  // namespace
