/*
 * Takes TMorvexTempFile through the ways its life can end: moved onto a target, moved to an unused
 * name, kept, removed or simply destroyed. Each test runs under ForEachTempFileForm, whose flag
 * says whether the file is expected to have no name, so both forms answer to the same
 * expectations. FolderSnapshot, a map from names to contents, shows what is left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <regex>
#include <string>

#include "platform/Exceptions.h"
#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/Raised.h"
#include "support/TempFileForms.h"
#include "util/MorvexTempFiles.h"

namespace {

using TSnapshot = std::map<std::string, std::string>;

void Put(TStream& stream, const std::string& text) {
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::string NameIn(const TTempFolder& folder) { return folder.File(Morvex4X_TempMarker()); }

TEST(MorvexTempFile, OnlyTheMovedFileAppearsAndItReplacesOnlyItsTarget) {
  TTempFolder folder;
  ForEachTempFileForm(folder.Path(), [&](bool unnamed) {
    folder.WriteFile("old", "previous");
    folder.WriteFile("other", "untouched");
    for (const char* target : {"new", "old"}) {
      // Counted before the temp file exists: 2 entries for "new", then 3 for "old" because "new"
      // is there by now. A named temp file adds one to that, an unnamed one adds none.
      const std::size_t entries = FolderSnapshot(folder.Path()).size();
      TMorvexTempFile temp([&] { return NameIn(folder); });
      EXPECT_EQ(temp.IsUnnamed(), unnamed);
      Put(temp.Stream(), "first ");
      temp.CloseStream();
      // Routines that open files by name reach the same file through Path.
      {
        TFileStream again(temp.Path(), TFileMode::fmOpenReadWrite);
        // Opening puts the position at 0, so without this step the text would overwrite "first "
        // instead of following it.
        again.Seek(0, TSeekOrigin::soEnd);
        Put(again, std::string("result ") + target);
      }
      EXPECT_EQ(FolderSnapshot(folder.Path()).size(), entries + (unnamed ? 0 : 1));
      temp.MoveOnto(folder.File(target), TNewOutputAccess::Umask);
      EXPECT_EQ(temp.Path(), "");
    }
    EXPECT_EQ(FolderSnapshot(folder.Path()), (TSnapshot{{"new", "first result new"},
                                                        {"old", "first result old"},
                                                        {"other", "untouched"}}));
    // The next form uses the same folder, where a leftover "new" would turn its first round into
    // another replacement.
    for (const char* name : {"new", "old", "other"}) std::remove(folder.File(name).c_str());
  });
}

TEST(MorvexTempFile, OnlyItsOwnerMayOpenItWhateverTheUmask) {
  TTempFolder folder;
  // With no mask the file gets just the mode asked for at creation; a strict mask such as 077
  // would make even 0666 come out as 0600.
  const mode_t previous = ::umask(0);
  ForEachTempFileForm(folder.Path(), [&](bool unnamed) {
    TMorvexTempFile temp([&] { return NameIn(folder); });
    struct stat info {};
    // A failed ASSERT leaves only the lambda, so the umask is still put back.
    ASSERT_EQ(::fstat(temp.Stream().Handle(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << (unnamed ? "unnamed" : "named");
  });
  ::umask(previous);
}

TEST(MorvexTempFile, WhatIsNotMovedLeavesNothing) {
  TTempFolder folder;
  ForEachTempFileForm(folder.Path(), [&](bool) {
    folder.WriteFile("keep", "as it was");
    const TSnapshot before = FolderSnapshot(folder.Path());
    {
      TMorvexTempFile removed([&] { return NameIn(folder); });
      Put(removed.Stream(), std::string(10000, 'p'));
      removed.Remove();
      EXPECT_EQ(FolderSnapshot(folder.Path()), before);
      TMorvexTempFile dropped([&] { return NameIn(folder); });
      Put(dropped.Stream(), "plaintext");
    }
    EXPECT_EQ(FolderSnapshot(folder.Path()), before);
  });
}

TEST(MorvexTempFile, MovingToAnUnusedNameNeverReplacesAndKeepingNamesTheFile) {
  TTempFolder folder;
  ForEachTempFileForm(folder.Path(), [&](bool) {
    folder.WriteFile("taken", "someone else's");
    std::string drawn;
    TMorvexTempFile temp([&] { return drawn = NameIn(folder); });
    Put(temp.Stream(), "data");
    // A refused move must leave the file and its data usable, as the next move shows.
    EXPECT_FALSE(temp.MoveToUnusedName(folder.File("taken")));
    EXPECT_TRUE(temp.MoveToUnusedName(folder.File("free")));
    TMorvexTempFile kept([&] { return drawn = NameIn(folder); });
    Put(kept.Stream(), "kept");
    // EXPECT_EQ takes drawn by reference and compares after the call, so a name drawn only while
    // keeping is seen too.
    EXPECT_EQ(kept.KeepUnderOwnName(), drawn);
    EXPECT_TRUE(std::regex_match(drawn, std::regex(".*/_Tmp_[A-Za-z0-9]{10}")));
    const std::string keptName = drawn.substr(folder.Path().size() + 1);
    EXPECT_EQ(FolderSnapshot(folder.Path()),
              (TSnapshot{{"free", "data"}, {"taken", "someone else's"}, {keptName, "kept"}}));
    for (const std::string& name : {std::string("free"), std::string("taken"), keptName})
      std::remove(folder.File(name).c_str());
  });
}

TEST(MorvexTempFile, AFolderThatCannotTakeFilesIsReported) {
  TTempFolder folder;
  ForEachTempFileForm(folder.Path(), [&](bool) {
    const std::string name = folder.File("missing/") + "_Tmp_0123456789";
    // The message must quote the drawn name even for the form that has none.
    ExpectError<EFCreateError>([&] { TMorvexTempFile temp([&] { return name; }); },
                               "Cannot create file \"" + name + "\". No such file or directory");
  });
}

}  // namespace
