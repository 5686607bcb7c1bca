// MV50_DeCrypt and MV50_FileInfo through the executable: exact output and exit status.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "container/MorvexParameters.h"
#include "support/ContainerFiles.h"
#include "support/ProgramRunner.h"

namespace fs = std::filesystem;

namespace {

const std::string kHMACMismatch =
    "HMAC mismatch. The password is probably wrong or the file is corrupt.";

// Runs the program with the test folder as its working directory, so the tests can pass bare file
// names and find them in the messages.
TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

// The finished progress line of a step, as the console shows it.
std::string Done(const std::string& task) { return "\r100.00% ... " + task + " = Done\n"; }

// The report is compared as a whole, so a changed label, order or blank line fails the test. The
// command gets no password, so all it prints must be readable without one.
TEST(ContainerReadCommands, FileInfoPrintsTheReportAndAnEmptyLine) {
  const TTempFolder folder;
  MakeContainer(folder.Path(), "a.txt", Text(std::string(2000, 'a')), "pw",
                Morvex4X_GetDefaultParameters(fvMv51));
  const TRunResult run = RunIn(folder, {"MV50_FileInfo", "a.txt.mvx"});
  EXPECT_EQ(run.Out,
            "File Format: Morvex 4.x/5.x Encrypted File\n"
            "Sub-Format: Morvex 5.1\n"
            "Is compressed folder: No\n"
            "Data additionally ZLib-compressed: Yes\n"
            "Original filename: unknown\n"
            "Original filesize: unknown\n"
            "Original datetime: unknown\n"
            "Password Encrypted File Name: not available\n"
            "Key Derivation Algorithm: KDFx\n"
            "Hashing Algorithm: SHA3_512\n"
            "Hash Digest Size: 64\n"
            "Hash Block Size: 72\n"
            "Hash Seed Size: 32\n"
            "Encryption Algorithm: AES\n"
            "Cipher Key Size: 32\n"
            "Cipher Block Size: 16\n"
            "Cipher Buffer Size: 16\n"
            "Cipher IV Size: 16\n"
            "Cipher IV Fill Byte: 0xFF\n"
            "Cipher Mode: CTSx = double CBC, with CFS8 padding of truncated final block\n"
            "Cipher Padding Mode: None\n"
            "Message Authentication: Encrypt-then-HMAC\n"
            "\n");
  EXPECT_EQ(run.ExitStatus, 0);
  // The container is the sole entry: MakeContainer leaves no plaintext file behind, and describing
  // a container adds nothing to the folder.
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"a.txt.mvx"});

  folder.WriteFile("junk", "no container");
  const TRunResult junk = RunIn(folder, {"MV50_FileInfo", "junk"});
  // The error text is expected in Out, together with a non-zero exit status.
  EXPECT_EQ(junk.Out,
            "ERROR: Unsupported file format version. Please try downloading the latest version of "
            "Morvex\n\n");
  EXPECT_EQ(junk.ExitStatus, 1);
}

TEST(ContainerReadCommands, DecryptShowsItsStepsAndWritesTheFile) {
  const TTempFolder folder;
  const TBytes plain = Text(std::string(5000, 'x'));
  MakeContainer(folder.Path(), "a.txt", plain, "pass word", Morvex4X_GetDefaultParameters(fvMv51));
  // The command name is given in lower case to show that its case does not matter, and the
  // password holds a space to show that it stays one argument.
  const TRunResult run = RunIn(folder, {"mv50_decrypt", "a.txt.mvx", "b.txt", "pass word"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(ReadFileBytes(folder.File("b.txt")), plain);
  for (const char* task : {"Verify HMAC", "Decode stream", "ZLib decompress"})
    EXPECT_NE(run.Out.find(Done(task)), std::string::npos) << task << run.Out;
  // This comparison relies on the loop above: find gives npos for a missing text, which could make
  // the order look right. It shows that the HMAC check finishes before decoding does.
  EXPECT_LT(run.Out.find(Done("Verify HMAC")), run.Out.find(Done("Decode stream")));
  EXPECT_TRUE(run.Out.ends_with(Done("ZLib decompress"))) << run.Out;
}

// A wrong password must stop the command at the HMAC check, before anything is decoded, so an
// output file that already exists keeps its content.
TEST(ContainerReadCommands, DecryptFailureIsTheErrorLineAndLeavesTheOutput) {
  const TTempFolder folder;
  MakeContainer(folder.Path(), "a.txt", Text("secret"), "pw",
                Morvex4X_GetDefaultParameters(fvMv51));
  folder.WriteFile("b.txt", "before");
  const TRunResult run = RunIn(folder, {"MV50_DeCrypt", "a.txt.mvx", "b.txt", "wrong"});
  EXPECT_TRUE(run.Out.ends_with("ERROR: " + kHMACMismatch + "\n\n")) << run.Out;
  EXPECT_EQ(run.Out.find("Decode stream"), std::string::npos);
  EXPECT_EQ(run.ExitStatus, 1);
  // The exact listing also shows that the failed run leaves no temporary file.
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.txt.mvx", "b.txt"}));
  EXPECT_EQ(ReadFileBytes(folder.File("b.txt")), Text("before"));
}

// ISA-L only speeds the inflation up: with a file that is no library, or a library without
// ISA-L's functions, first on the library path, a large compressed container still decrypts.
TEST(ContainerReadCommands, DecryptInflatesWithoutAWorkingIsal) {
  const TTempFolder folder;
  TBytes plain = RandomTestBytes(6 << 20, 8);
  // Five letters carry about 2.32 bits per byte, so 6 MiB shrink to no less than about 1.7 MiB:
  // the data compresses well and still stays above the ISA-L threshold.
  for (std::uint8_t& byte : plain) byte = static_cast<std::uint8_t>('a' + byte % 5);
  const TBytes container =
      MakeContainer(folder.Path(), "a.txt", plain, "pw", Morvex4X_GetDefaultParameters(fvMv51));
  // The limit equals kIsalInflateThreshold. With less data zlib would be chosen without trying the
  // library, and the test would pass without proving anything.
  ASSERT_GT(container.size(), 1u << 20) << "the container must be large enough for ISA-L";
  Dl_info zlib{};
  // Finds the file that zlib was loaded from, which serves below as a loadable library without
  // ISA-L's functions. A result of zero means that the lookup failed.
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&zlibVersion), &zlib), 0);
  fs::create_directory(folder.File("lib"));
  for (const bool isLibrary : {false, true}) {
    SCOPED_TRACE(isLibrary ? "zlib as libisal.so.2" : "a text as libisal.so.2");
    // copy_file refuses an existing target, so the text file of the first round must go before the
    // second. In the first round there is nothing to remove, which is no error.
    fs::remove(folder.File("lib/libisal.so.2"));
    if (isLibrary) {
      fs::copy_file(zlib.dli_fname, folder.File("lib/libisal.so.2"));
    } else {
      folder.WriteFile("lib/libisal.so.2", "not a library");
    }
    // Going through env puts the variable in place before the program starts, which is when the
    // dynamic loader reads it.
    const TRunResult run = RunProgram("/usr/bin/env",
                                      {"LD_LIBRARY_PATH=" + folder.File("lib"), MORVEX_CLI_PATH,
                                       "MV50_DeCrypt", "a.txt.mvx", "b.txt", "pw"},
                                      "", folder.Path());
    EXPECT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
    EXPECT_TRUE(run.Out.ends_with(Done("ZLib decompress"))) << run.Out;
    EXPECT_EQ(ReadFileBytes(folder.File("b.txt")), plain);
    // Without this the second round could pass on the output of the first.
    fs::remove(folder.File("b.txt"));
  }
}

// The whole road through the tool: encrypted with metadata, described, decrypted onto itself.
TEST(ContainerReadCommands, EncryptDescribeDecrypt) {
  const TTempFolder folder;
  const std::string content(3000, 'q');
  folder.WriteFile("notes.txt", content);
  ASSERT_EQ(RunIn(folder, {"MV50_EnCrypt+", "notes.txt", "notes.mvx", "pw"}).ExitStatus, 0);
  const TRunResult info = RunIn(folder, {"MV50_FileInfo", "notes.mvx"});
  EXPECT_NE(info.Out.find("\nOriginal filename: notes.txt\n"), std::string::npos) << info.Out;
  // Only the leading digit is compared: 3000 / 1024 is 2.93, and the rest of the format is left to
  // other checks.
  EXPECT_NE(info.Out.find("\nOriginal filesize: 2"), std::string::npos) << info.Out;  // 2.93 KiB
  EXPECT_EQ(info.Out.find("Original datetime: unknown"), std::string::npos) << info.Out;
  const TRunResult run = RunIn(folder, {"MV50_DeCrypt", "notes.mvx", "notes.mvx", "pw"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out;
  EXPECT_EQ(ReadFileBytes(folder.File("notes.mvx")), Text(content));
  // Encryption keeps its source file, and decryption onto the container leaves no temporary file.
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"notes.mvx", "notes.txt"}));
}

// A stored name is whatever its maker chose: control characters in it reach no terminal.
TEST(ContainerReadCommands, FileInfoPrintsControlCharactersOfTheStoredNameAsQuestionMarks) {
  const TTempFolder folder;
  // The line feed would start a forged report line, and the escape sequence would clear a
  // terminal's screen.
  folder.WriteFile("a\nFile Format: forged\x1b[2J", "data");
  ASSERT_EQ(
      RunIn(folder, {"MV50_EnCrypt+", "a\nFile Format: forged\x1b[2J", "a.mvx", "pw"}).ExitStatus,
      0);
  const TRunResult info = RunIn(folder, {"MV50_FileInfo", "a.mvx"});
  // Each control character becomes one question mark, while the printable rest of the escape
  // sequence, "[2J", stays.
  EXPECT_NE(info.Out.find("\nOriginal filename: a?File Format: forged?[2J\n"), std::string::npos)
      << info.Out;
  EXPECT_EQ(info.Out.find('\x1b'), std::string::npos);
}

// A folder container cannot be unpacked here: the archive is kept and the command says where.
TEST(ContainerReadCommands, DecryptOfAFolderNamesTheKeptArchive) {
  const TTempFolder folder;
  TMV4Parameters p = Morvex4X_GetDefaultParameters(fvMv51);
  // Without compression the decrypted data is the archive itself, with no inflation step after it.
  p.ShouldBeZLibCompressed = TYesNoAuto::No;
  TBytes container = MakeContainer(folder.Path(), "a", Text("archive bytes"), "pw", p);
  // The container is made as one for a plain file; the flag and the archive id below turn it into
  // a folder container.
  container[TMv51Offsets::Flags] = 1;
  const TGUID zip = StringToGUID("{23170F69-40C1-278A-1000-000110010000}");
  std::ranges::copy(zip, container.begin() + TMv51Offsets::Archive);
  // Must follow both edits, because the HMAC computed for the original bytes no longer fits them
  // and decryption would stop at the mismatch.
  ResealHMAC(container, "pw");
  WriteFileBytes(folder.File("a.mvx"), container);
  const TRunResult run = RunIn(folder, {"MV50_DeCrypt", "a.mvx", "restored", "pw"});
  // The output name was given without an extension; the archive's own is appended to it.
  EXPECT_TRUE(run.Out.ends_with(
      "The folder could not be unpacked; its archive was saved as restored.zip\n"))
      << run.Out;
  // Keeping the archive counts as success, although the folder was not unpacked.
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(ReadFileBytes(folder.File("restored.zip")), Text("archive bytes"));
}

}  // namespace
