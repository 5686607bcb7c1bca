#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "platform/Stream.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/Raised.h"
#include "support/TestSupport.h"
#include "util/MorvexSecureDelete.h"

namespace fs = std::filesystem;

namespace {

class SecureDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("morvex_wipe_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  TextProgressCallback Recorder() {
    return [this](const std::string& line) { lines_.push_back(line); };
  }
  fs::path root_;
  std::vector<std::string> lines_;
};

TEST_F(SecureDeleteTest, FileIsReportedOnceAndRemoved) {
  const std::string file = Path("a.txt");
  Write(file, std::string(1000, 'x'));
  EXPECT_TRUE(SecureDeleteFile(file, Recorder()));
  EXPECT_EQ(lines_, std::vector<std::string>{"Delete file: " + file});
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(SecureDeleteTest, RealFileIsPaddedToTheVolumesBlockSize) {
  const std::string file = Path("a.bin");
  Write(file, std::string(1000, 'x'));
  const std::int32_t cluster = GetClusterSize(root_.string() + "/");
  {
    TFileStream stream(file, TFileMode::fmOpenReadWrite);
    PadAndOverwrite(stream, cluster);
  }
  EXPECT_EQ(fs::file_size(file),
            static_cast<std::uintmax_t>((1000 + cluster - 1) / cluster * cluster));
  EXPECT_EQ(ReadFileText(file), std::string(fs::file_size(file), '\0'));
}

TEST_F(SecureDeleteTest, MissingFileIsFalseAndSilent) {
  EXPECT_FALSE(SecureDeleteFile(Path("missing"), Recorder()));
  EXPECT_FALSE(SecureDeleteFolder(Path("missing"), Recorder()));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SecureDeleteTest, ExistingUnderscoreEntryIsLeftAlone) {
  Write(Path("_"), "keep me");
  Write(Path("a.txt"), "secret");
  EXPECT_TRUE(SecureDeleteFile(Path("a.txt"), {}));
  EXPECT_EQ(ReadFileText(Path("_")), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), {}), 1);
}

// A link named directly is treated as the file: the target's content is destroyed.
TEST_F(SecureDeleteTest, LinkNamedDirectlyWipesItsTarget) {
  Write(Path("target"), "secret");
  fs::create_symlink(Path("target"), Path("link"));
  EXPECT_TRUE(SecureDeleteFile(Path("link"), {}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("link"))));
  EXPECT_EQ(fs::file_size(Path("target")), 0u);
}

TEST_F(SecureDeleteTest, NestedTreeIsReportedDepthFirstInListingOrder) {
  const std::string top = Path("tree");
  fs::create_directories(top + "/sub");
  Write(top + "/one", "1");
  Write(top + "/sub/two", "2");
  EXPECT_TRUE(SecureDeleteFolder(top, Recorder()));
  EXPECT_FALSE(fs::exists(top));
  ASSERT_EQ(lines_.front(), "START Delete folder: " + top);
  EXPECT_EQ(lines_.back(), "DONE Deleting folder: " + top);
  // The subfolder's own lines appear together, where it was listed.
  const auto subStart =
      std::find(lines_.begin(), lines_.end(), "START Delete folder: " + top + "/sub");
  ASSERT_NE(subStart, lines_.end());
  EXPECT_EQ(*(subStart + 1), "Delete file: " + top + "/sub/two");
  EXPECT_EQ(*(subStart + 2), "DONE Deleting folder: " + top + "/sub");
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "Delete file: " + top + "/one"), lines_.end());
  EXPECT_EQ(lines_.size(), 6u);
}

// Links inside a tree go as links: what they point to, inside or outside, is untouched.
TEST_F(SecureDeleteTest, LinksInsideATreeNeverReachTheirTargets) {
  const std::string outside = Path("outside");
  fs::create_directories(outside);
  Write(outside + "/precious", "keep");
  Write(Path("file_target"), "keep too");
  const std::string top = Path("tree");
  fs::create_directories(top);
  fs::create_directory_symlink(outside, top + "/dirlink");
  fs::create_symlink(Path("file_target"), top + "/filelink");
  EXPECT_TRUE(SecureDeleteFolder(top, {}));
  EXPECT_FALSE(fs::exists(top));
  EXPECT_EQ(ReadFileText(outside + "/precious"), "keep");
  EXPECT_EQ(ReadFileText(Path("file_target")), "keep too");
}

// Mode and times of a folder and everything in it, taken without reading a file and
// after listing the folders: a read or a listing may move an access time.
std::map<std::string, std::string> ModesAndTimes(const std::string& folder) {
  std::vector<fs::path> paths{folder};
  for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.push_back(entry.path());
  std::map<std::string, std::string> state;
  for (const fs::path& path : paths) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    state[path.string()] = std::to_string(st.st_mode) + "|" + std::to_string(st.st_mtim.tv_sec) +
                           "." + std::to_string(st.st_mtim.tv_nsec) + "|" +
                           std::to_string(st.st_atim.tv_sec) + "." +
                           std::to_string(st.st_atim.tv_nsec);
  }
  return state;
}

// An entry swapped between its examination and its opening, for a link to a folder
// outside the tree or for another name of a file outside it, is reported and left; the
// outside stays exactly as it was and the wipe is incomplete.
TEST_F(SecureDeleteTest, EntriesSwappedDuringTheWipeAreLeftAndReported) {
  const std::string victim = Path("victim");
  fs::create_directories(victim);
  Write(victim + "/precious", "keep");
  const std::string top = Path("tree");
  const std::map<std::string, std::function<void(const std::string&)>> swaps{
      {top + "/sub",
       [&](const std::string& entry) {
         fs::rename(entry, Path("moved"));
         fs::create_directory_symlink(victim, entry);
       }},
      {top + "/file", [&](const std::string& entry) {
         fs::rename(entry, Path("moved"));
         fs::create_hard_link(victim + "/precious", entry);
       }}};
  for (const auto& [swapped, swap] : swaps) {
    fs::create_directories(top + "/sub");
    Write(top + "/sub/inner", "x");
    Write(top + "/file", "x");
    Write(top + "/other", "x");
    const auto before = ModesAndTimes(victim);
    lines_.clear();
    SetEntryExaminedHook([entry = swapped, swapEntry = swap](const std::string& shown) {
      if (shown == entry) swapEntry(shown);
    });
    const bool removed = SecureDeleteFolder(top, Recorder());
    SetEntryExaminedHook({});
    EXPECT_FALSE(removed) << swapped;
    EXPECT_EQ(ModesAndTimes(victim), before) << swapped;
    EXPECT_EQ(FolderSnapshot(victim), (std::map<std::string, std::string>{{"precious", "keep"}}));
    EXPECT_NE(
        std::find(lines_.begin(), lines_.end(), swapped + " changed during the wipe: not wiped"),
        lines_.end())
        << swapped;
    EXPECT_FALSE(fs::exists(top + "/other")) << "the rest of the tree still goes";
    fs::remove_all(top);
    fs::remove_all(Path("moved"));
  }
}

// Names of one file that all lie in the tree: the last one left is the file's only name
// and its data is wiped through it.
TEST_F(SecureDeleteTest, TheLastNameOfAHardLinkedFileInTheTreeIsWiped) {
  const std::string top = Path("tree");
  fs::create_directories(top);
  Write(top + "/one", "secret");
  fs::create_hard_link(top + "/one", top + "/two");
  EXPECT_TRUE(SecureDeleteFolder(top, Recorder()));
  ASSERT_EQ(lines_.size(), 4u);
  const bool oneFirst = lines_[1].rfind(top + "/one ", 0) == 0;
  const std::string first = oneFirst ? "one" : "two";
  const std::string last = oneFirst ? "two" : "one";
  EXPECT_EQ(lines_[1], top + "/" + first + " has other hard links: removed, not wiped");
  EXPECT_EQ(lines_[2], "Delete file: " + top + "/" + last);
}

// Root may write any file unless it is immutable (chattr +i); others lose the write bit.
bool MakeUnwritable(const std::string& path) {
  if (::geteuid() != 0) {
    fs::permissions(path, fs::perms::owner_read);
    return true;
  }
  return std::system(("chattr +i " + path + " 2>/dev/null").c_str()) == 0;
}

TEST_F(SecureDeleteTest, UnwritableFileEndsTheFolderRunWithItsError) {
  const std::string top = Path("tree");
  fs::create_directories(top);
  Write(top + "/locked", "x");
  if (!MakeUnwritable(top + "/locked")) GTEST_SKIP() << "no way to make a file unwritable here";
  EXPECT_THROW(SecureDeleteFolder(top, {}), EStreamError);
  std::system(("chattr -i " + top + "/locked 2>/dev/null").c_str());
  EXPECT_EQ(ReadFileText(top + "/locked"), "x");
}

TEST_F(SecureDeleteTest, UnlistableFolderIsNotReportedAsDeleted) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may list any folder";
  const std::string top = Path("closed");
  fs::create_directories(top);
  Write(top + "/inside", "x");
  fs::permissions(top, fs::perms::owner_write | fs::perms::owner_exec);
  EXPECT_FALSE(SecureDeleteFolder(top, Recorder()));
  fs::permissions(top, fs::perms::owner_all);
  EXPECT_EQ(lines_.back(), "ERROR Deleting folder contents: " + top);
  EXPECT_TRUE(fs::exists(top + "/inside"));
}

// Records the pattern of each write, so the passes over a file can be checked.
class PassRecorder : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    const auto pattern = *static_cast<const std::uint8_t*>(buffer);
    if (passes.empty() || passes.back().first != pattern) passes.emplace_back(pattern, 0);
    passes.back().second += count;
    return TMemoryStream::Write(buffer, count);
  }
  std::vector<std::pair<std::uint8_t, std::int64_t>> passes;
};

TEST(SecureDelete, OverwritePadsToWholeClustersAndRunsFourPasses) {
  struct Case {
    std::size_t size;
    std::int32_t cluster;
    std::int64_t padded;
  };
  for (const Case c :
       {Case{1000, 4096, 4096}, Case{0, 4096, 0}, Case{4096, 4096, 4096}, Case{10, 0, 10}}) {
    PassRecorder stream(TBytes(c.size, 0x5A));
    PadAndOverwrite(stream, c.cluster);
    EXPECT_EQ(stream.Size(), c.padded);
    EXPECT_EQ(stream.Bytes(), TBytes(static_cast<std::size_t>(c.padded), 0))
        << "content left behind";
    if (c.padded == 0) continue;
    const std::vector<std::pair<std::uint8_t, std::int64_t>> expected{
        {0x55, c.padded}, {0xAA, c.padded}, {0xFF, c.padded}, {0x00, c.padded}};
    EXPECT_EQ(stream.passes, expected);
  }
}

// A pass the device did not take is a wipe that failed, never one to carry on from.
TEST(SecureDelete, AFailedSyncFailsTheWipe) {
  class DeviceThatFails : public TMemoryStream {
   public:
    using TMemoryStream::TMemoryStream;
    void Flush() override { throw EWriteError("Stream write error: Input/output error"); }
  };
  DeviceThatFails stream(TBytes(1000, 0x5A));
  EXPECT_THROW(PadAndOverwrite(stream, 4096), EWriteError);
}

// The drive spellings of other systems are plain relative names here, so the test runs in
// its own scratch folder: a guard that let one through could reach nothing else. "/" itself
// is refused by the jailed command-line tests, never in this process.
TEST(SecureDelete, RootFormsAreRefusedBeforeAnythingIsTouched) {
  const TTempFolder folder;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  for (const char* root : {"c:", "C:\\", "c:/"})
    EXPECT_EQ(Raised([&] { SecureDeleteFolder(root, {}); }).Message,
              "Sorry, but this program will not destroy your computer.")
        << root;
  std::filesystem::current_path(previous);
}

TEST(SecureDelete, RandomStringUsesLettersAndDigitsOnly) {
  EXPECT_EQ(RandomString(0), "");
  const std::string s = RandomString(500);
  ASSERT_EQ(s.size(), 500u);
  for (char c : s) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST(SecureDelete, ClusterSizeComesFromTheFileSystem) {
  struct stat st {};
  ASSERT_EQ(::stat("/tmp", &st), 0);
  EXPECT_GT(GetClusterSize("/tmp/"), 0);
  EXPECT_EQ(GetClusterSize(""), 512);
  EXPECT_EQ(GetClusterSize("/no/such/folder/"), 512);
}

}  // namespace
