/*
 * Checks that TLegacyOutputFile gathers its data apart from the target and puts it in place at
 * Commit. A test constructs the object, writes through Stream, commits or not, and lets the object
 * go out of scope before it compares a snapshot of the folder with the expected names and
 * contents. Comparing whole snapshots also catches temporary files left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "legacy/MorvexLegacyOutput.h"
#include "platform/Exceptions.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/Raised.h"
#include "support/TempFileForms.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(TLegacyOutputFile& output, const std::string& text) {
  output.Stream().WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

TEST(LegacyOutputFile, WritesBesideTheTargetAndAppearsOnlyOnCommit) {
  TTempFolder folder;
  fs::create_directory(folder.File("sub"));
  // The body runs for both forms of temporary file: an unnamed one leaves no entry in the folder,
  // the other shows under its own name.
  ForEachTempFileForm(folder.Path(), [&](bool unnamed) {
    {
      TLegacyOutputFile output(folder.File("sub/out"), TNewOutputAccess::Umask);
      Put(output, "new");
      // Nothing, or the temporary file under its own name, until the commit.
      const auto during = FolderSnapshot(folder.File("sub"));
      if (unnamed) {
        EXPECT_TRUE(during.empty());
      } else {
        ASSERT_EQ(during.size(), 1u);
        // The five characters of _Tmp_ and ten letters or digits make the 15.
        const std::string name = during.begin()->first;
        EXPECT_EQ(name.size(), 15u) << name;
        EXPECT_EQ(name.substr(0, 5), "_Tmp_") << name;
        EXPECT_TRUE(std::all_of(name.begin() + 5, name.end(), [](unsigned char ch) {
          return std::isalnum(ch) != 0;
        })) << name;
      }
      output.Commit();
    }
    EXPECT_EQ(FolderSnapshot(folder.Path()),
              (std::map<std::string, std::string>{{"sub", "<dir>"}, {"sub/out", "new"}}));
    // The next form must start with an empty sub, or its snapshot before the commit would show
    // this file.
    fs::remove(folder.File("sub/out"));
  });
}

TEST(LegacyOutputFile, WithoutCommitNothingChanges) {
  TTempFolder folder;
  folder.WriteFile("existing", "old content");
  const auto before = FolderSnapshot(folder.Path());
  // One target exists and one does not; the object is destroyed at the end of each turn without a
  // commit.
  for (const char* target : {"existing", "fresh"}) {
    TLegacyOutputFile output(folder.File(target), TNewOutputAccess::Umask);
    Put(output, std::string(5000, 'x'));
  }
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);
}

TEST(LegacyOutputFile, CommitReplacesAFileKeepingItsPermissionsAndWritesThroughALink) {
  TTempFolder folder;
  folder.WriteFile("target", "old");
  ::chmod(folder.File("target").c_str(), 0640);
  fs::create_symlink("target", folder.File("link"));
  {
    TLegacyOutputFile output(folder.File("link"), TNewOutputAccess::Umask);
    Put(output, "replaced");
    output.Commit();
  }
  // Had the commit replaced the link itself, it would be a regular file now and target would still
  // hold the old text.
  EXPECT_TRUE(fs::is_symlink(folder.File("link")));
  EXPECT_EQ(Content(folder.File("target")), "replaced");
  // This is the 0640 set above; a fresh file under a umask of 022 would usually get 0644.
  EXPECT_EQ(fs::status(folder.File("target")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderSnapshot(folder.Path()),
            (std::map<std::string, std::string>{{"link", "-> target"}, {"target", "replaced"}}));
}

TEST(LegacyOutputFile, RefusesTargetsThatCannotBeWrittenBeforeCreatingAnything) {
  TTempFolder folder;
  fs::create_directory(folder.File("dir"));
  fs::create_directory_symlink("dir", folder.File("dirlink"));
  const auto before = FolderSnapshot(folder.Path());
  const struct {
    std::string Target, Message;
  } cases[] = {
      {folder.File("dir"), "Cannot create file \"" + folder.File("dir") + "\". Is a directory"},
      {folder.File("dirlink"),
       "Cannot create file \"" + folder.File("dirlink") + "\". Is a directory"},
      {folder.File("missing/out"),
       "Cannot create file \"" + folder.File("missing/out") + "\". No such file or directory"},
  };
  for (const auto& c : cases) {
    // The constructor alone has to raise, before there is a stream to write to. The message
    // carries the path as given, dirlink included.
    ExpectError<EFCreateError>([&] { TLegacyOutputFile output(c.Target, TNewOutputAccess::Umask); },
                               c.Message);
  }
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);
}

}  // namespace
