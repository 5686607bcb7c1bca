// What the reader does when the container is sound: the header-only mode, the names of the
// old sub-formats, where the result appears and when, the folder fallback and progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <tuple>

#include "ContainerTestUtil.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "support/TempFileForms.h"

namespace {

using TTaskList = std::vector<std::string>;

struct TRecorder {
  TTaskList Tasks;
  TMvProgressEvent Callback() {
    return [this](std::int64_t, std::int64_t, const std::string& task, TMvProgressState state) {
      if (state == TMvProgressState::Started) Tasks.push_back(task);
    };
  }
};

// True when Name is Prefix, "_Tmp_", ten letters or digits, then Suffix.
bool IsTempName(const std::string& name, const std::string& prefix, const std::string& suffix) {
  const std::string marker = prefix + "_Tmp_";
  if (name.size() != marker.size() + 10 + suffix.size() || !name.starts_with(marker) ||
      !name.ends_with(suffix))
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(marker.size()),
                     name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Encrypts Plain from Folder/Name into Folder/c.mvx; the plaintext file stays.
void Encrypt(const TTempFolder& folder, const TMV4Parameters& p, TByteView plain,
             const std::string& name = "plain.txt", const std::string& password = "pw") {
  WriteFileBytes(folder.File(name), plain);
  Morvex4X_EncodeFile(folder.File(name), folder.File("c.mvx"), password, p);
}

TEST(ContainerReader, HeaderOnlyModeNeedsNoPasswordAndCreatesNothing) {
  const TTempFolder folder;
  TMV4Parameters p = Defaults();
  p.ContainFileOrigName = fpExpose;
  p.ContainFileOrigSize = true;
  p.ContainFileOrigDate = true;
  p.CipherMode = cmGCM;
  p.GCMAuthTagSizeInBytes = 12;
  p.KDF = kvPbkdf2;
  p.PBKDF_Iterations = 77;
  Encrypt(folder, p, PlainText(500), "notes.txt");
  TRecorder progress;
  const TMV4FileInfo info = Morvex4X_DecodeFile(folder.File("c.mvx"), "", progress.Callback());
  EXPECT_TRUE(progress.Tasks.empty());
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"c.mvx", "notes.txt"}));
  EXPECT_EQ(info.OrigFileName, "notes.txt");
  EXPECT_EQ(info.OrigFileSize, 500);
  EXPECT_TRUE(info.IsZLibCompressed);
  EXPECT_FALSE(info.IsCompressedFolder);
  const TMV4Parameters& r = info.Parameters;
  EXPECT_EQ(r.Mv4FormatVersion, fvMv51);
  EXPECT_EQ(r.ShouldBeZLibCompressed, TYesNoAuto::Auto);
  EXPECT_EQ(r.CipherMode, cmGCM);
  EXPECT_EQ(r.GCMAuthTagSizeInBytes, 12);  // the stored length, not the cipher's default
  EXPECT_EQ(r.KDF, kvPbkdf2);
  EXPECT_EQ(r.PBKDF_Iterations, 77);
  EXPECT_EQ(r.ContainFileOrigName, fpExpose);
  EXPECT_EQ(r.SevenZipAlgo, NoArchiveFormat);
  // A password changes nothing in this mode.
  EXPECT_EQ(Morvex4X_DecodeFile(folder.File("c.mvx"), "wrong", {}).Parameters, r);
}

TEST(ContainerReader, EncryptedNamesOfSubFormat3) {
  const TTempFolder folder;
  const std::string name =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC.txt";  // needs UTF-16 above Latin-1
  for (TMv4FileNamePolicy policy : {fpExpose, fpEncryptWithUserKey}) {
    TMV4Parameters p = Defaults(fvMv41FinalCancelled);
    p.ContainFileOrigName = policy;
    Encrypt(folder, p, PlainText(64), name);
    const TMV4FileInfo header = Morvex4X_DecodeFile(folder.File("c.mvx"), "", {});
    // Under the user's key the name stays unknown without the password.
    EXPECT_EQ(header.OrigFileName, policy == fpExpose ? name : "") << policy;
    EXPECT_EQ(header.Parameters.ContainFileOrigName, policy) << policy;
    std::string out = folder.File("out");
    const TMV4FileInfo full = Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", {});
    EXPECT_EQ(full.OrigFileName, name) << policy;
    EXPECT_EQ(ReadFileBytes(out), PlainText(64)) << policy;
  }
}

// The writer stores a sub-format 2 name as Base64 lines of 76 characters separated by CR LF;
// a name of more than 57 bytes therefore holds line breaks, which the reader must accept.
TEST(ContainerReader, LongNamesOfSubFormat2) {
  const TTempFolder folder;
  const std::string name = std::string(196, 'n') + ".txt";
  Encrypt(folder, Defaults(fvMv41Beta), PlainText(30), name);
  const TBytes container = ReadFileBytes(folder.File("c.mvx"));
  const auto end = std::ranges::find(container, '?');
  EXPECT_NE(std::search(container.begin(), end, std::begin("\r\n"), std::end("\r\n") - 1), end);
  EXPECT_EQ(Morvex4X_DecodeFile(folder.File("c.mvx"), "", {}).OrigFileName, name);
  std::string out = folder.File("out");
  EXPECT_EQ(Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", {}).OrigFileName, name);
  EXPECT_EQ(ReadFileBytes(out), PlainText(30));
}

// The result is written beside the output to a temporary file (unnamed, or under a
// temporary name) and appears under the output's name only at the end.
TEST(ContainerReader, ResultAppearsOnlyWhenEverythingHasPassed) {
  const TTempFolder folder;
  Encrypt(folder, Defaults(), PlainText(30000));
  ForEachTempFileForm(folder.Path(), [&](bool unnamed) {
    WriteFileBytes(folder.File("out.txt"), TBytes{'o', 'l', 'd'});
    std::set<std::string> seenDuringDecryption;
    bool outputUntouched = true;
    const TMvProgressEvent watch = [&](std::int64_t, std::int64_t, const std::string&,
                                       TMvProgressState) {
      for (const std::string& entry : FolderEntries(folder.Path()))
        seenDuringDecryption.insert(entry);
      outputUntouched &= ReadFileBytes(folder.File("out.txt")) == TBytes{'o', 'l', 'd'};
    };
    std::string out = folder.File("out.txt");
    Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", watch);
    EXPECT_TRUE(outputUntouched);
    EXPECT_EQ(ReadFileBytes(out), PlainText(30000));
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"c.mvx", "out.txt", "plain.txt"}));
    // The decrypted data under a temporary name; it is inflated on its way there, so its
    // compressed form is never stored.
    int results = 0, compressedCopies = 0;
    for (const std::string& entry : seenDuringDecryption) {
      results += IsTempName(entry, "", "");
      compressedCopies += IsTempName(entry, "out", ".z");
    }
    EXPECT_EQ(results, unnamed ? 0 : 1);
    EXPECT_EQ(compressedCopies, 0);
    EXPECT_EQ(seenDuringDecryption.size(), unnamed ? 3u : 4u);
  });
}

TEST(ContainerReader, DecryptsOntoItselfAndThroughLinks) {
  const TTempFolder folder;
  Encrypt(folder, Defaults(), PlainText(1000));
  std::string same = folder.File("c.mvx");
  Morvex4X_DecodeFile(same, same, "pw", {});
  EXPECT_EQ(ReadFileBytes(same), PlainText(1000));

  Encrypt(folder, Defaults(), PlainText(10));
  std::filesystem::create_directory(folder.File("sub"));
  WriteFileBytes(folder.File("sub/target"), TBytes{1, 2, 3});
  std::filesystem::create_symlink("sub/target", folder.File("link"));
  std::string link = folder.File("link");
  Morvex4X_DecodeFile(folder.File("c.mvx"), link, "pw", {});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(folder.File("sub/target")), PlainText(10));
  EXPECT_EQ(FolderEntries(folder.File("sub")), std::vector<std::string>{"target"});
}

// The writer cannot pack folders here, so the test marks a file container as a folder and
// gives it a correct HMAC again.
TEST(ContainerReader, FolderThatCannotBeUnpackedKeepsItsArchive) {
  const TTempFolder folder;
  TMV4Parameters p = Defaults();
  p.ShouldBeZLibCompressed = TYesNoAuto::No;
  Encrypt(folder, p, PlainText(100));
  TBytes container = ReadFileBytes(folder.File("c.mvx"));
  container[TMv51Offsets::Flags] = 1;
  const TGUID sevenZip = StringToGUID("{23170F69-40C1-278A-1000-000110070000}");
  std::ranges::copy(sevenZip, container.begin() + TMv51Offsets::Archive);
  ResealHMAC(container, "pw");
  WriteFileBytes(folder.File("c.mvx"), container);
  std::filesystem::remove(folder.File("plain.txt"));

  std::string out = folder.File("restored");
  const TMV4FileInfo info = Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", {});
  EXPECT_TRUE(info.IsCompressedFolder);
  EXPECT_EQ(out, folder.File("restored.7z"));
  EXPECT_EQ(ReadFileBytes(out), PlainText(100));
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"c.mvx", "restored.7z"}));

  // The name is taken: the archive stays under its temporary name, and says so.
  std::string again = folder.File("restored");
  Morvex4X_DecodeFile(folder.File("c.mvx"), again, "pw", {});
  EXPECT_TRUE(IsTempName(again, folder.File("restored"), ".7z")) << again;
  EXPECT_EQ(ReadFileBytes(again), PlainText(100));
  EXPECT_EQ(FolderEntries(folder.Path()).size(), 3u);
}

TEST(ContainerReader, ProgressStepsInOrder) {
  const TTempFolder folder;
  const struct {
    TMv4FormatVersion V;
    TTaskList Tasks;
  } cases[] = {
      {fvMv51, {"Verify HMAC", "Decode stream", "ZLib decompress"}},
      {fvMv41Beta, {"Decode stream", "Verify hash", "ZLib decompress"}},
      {fvMv40, {"Decode stream", "Verify hash"}},
      {fvOrsolanExample, {"Decode stream"}},
  };
  for (const auto& c : cases) {
    Encrypt(folder, Defaults(c.V), PlainText(5000));
    TRecorder progress;
    std::string out = folder.File("out");
    Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", progress.Callback());
    EXPECT_EQ(progress.Tasks, c.Tasks) << c.V;
  }
}

// Inflated on the way, the data still reports its inflation as a step of its own, exactly as
// from a file of the compressed data read in pieces of 1 MiB.
TEST(ContainerReader, InflationOnTheWayReportsAsBefore) {
  const TTempFolder folder;
  TMV4Parameters p = Defaults();
  p.ShouldBeZLibCompressed = TYesNoAuto::Yes;
  Encrypt(folder, p, PlainBytes(2621440));
  // The data is all the container holds after its 127 bytes of header, before MAC and HMAC.
  const std::int64_t size =
      static_cast<std::int64_t>(ReadFileBytes(folder.File("c.mvx")).size()) - 127 - 16 - 64;
  std::vector<std::tuple<std::int64_t, std::int64_t, TMvProgressState>> reports;
  const TMvProgressEvent progress = [&](std::int64_t end, std::int64_t pos, const std::string& task,
                                        TMvProgressState state) {
    if (task == "ZLib decompress") reports.emplace_back(end, pos, state);
  };
  std::string out = folder.File("out");
  Morvex4X_DecodeFile(folder.File("c.mvx"), out, "pw", progress);
  EXPECT_EQ(ReadFileBytes(out), PlainBytes(2621440));
  using S = TMvProgressState;
  const std::vector<std::tuple<std::int64_t, std::int64_t, TMvProgressState>> expected = {
      {size, 0, S::Started},
      {size, 0, S::Processing},
      {size, 1048576, S::Processing},
      {size, 2097152, S::Processing},
      {size, size, S::Finished}};
  EXPECT_EQ(reports, expected);
}

}  // namespace
