/*
 * Runs the legacy MV10 to MV32 commands on files in temporary folders and checks their console
 * output, exit status and resulting bytes. Small helpers build the expected progress lines,
 * notices and error lines, so each test can compare the complete output. Successful runs are
 * encrypted, compared with reference bytes and decrypted again. Failing runs are held against a
 * snapshot of the folder taken just before the call, which must be unchanged afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliMessages.h"
#include "cli/ConsoleCallbacks.h"
#include "support/FolderSnapshot.h"
#include "support/LegacyReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using enum TMvProgressState;

// The tests pass bare file names such as "plain", which resolve because the program runs in the
// temporary folder. Standard input is empty.
TRunResult RunIn(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

// The second newline leaves a blank line after the message, which the exact comparisons include.
std::string ErrorLine(const std::string& message) { return "ERROR: " + message + "\n\n"; }
std::string Line(const char* text) { return std::string(text) + "\n"; }
// Both conversions copy byte for byte through iterators, so zero bytes and values above 127
// survive.
std::string AsText(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
TBytes AsBytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

TBytes Content(const TTempFolder& folder, const std::string& name) {
  return ReadFileBytes(folder.File(name));
}

// The console lines of a run of the stream processing over Size bytes (one chunk).
std::string StreamProgress(std::int64_t size, const std::string& task) {
  // An empty input prints no progress at all, not even a start line.
  if (size == 0) return "";
  // The chunk is reported once it is done, so for 3000 bytes the positions are 0, 3000 and 3000.
  return ProgressLine(size, 0, task, Started) + ProgressLine(size, size, task, Processing) +
         ProgressLine(size, size, task, Finished);
}

// The 1.0 formats report each chunk before reading it; one chunk here. A report of the
// chunk at position 0 repeats the text of the start and is not shown again.
std::string Mv10Progress(std::int64_t size, std::int64_t bodyStart, const std::string& task) {
  // Encoding 19 bytes starts at position 0 and gives two lines, at 0 and 19. Decoding the 65-byte
  // result starts its body at 5 and gives three, at 0, 5 and 65.
  return ProgressLine(size, 0, task, Started) +
         (bodyStart > 0 ? ProgressLine(size, bodyStart, task, Processing) : "") +
         ProgressLine(size, size, task, Finished);
}

TEST(LegacyCommands, EveryFormatRoundTripsWithItsNoticesOnceAtTheEnd) {
  const TBytes binary = RandomTestBytes(3000, 1);
  const struct {
    std::string Encrypt, Decrypt, Key;  // Key: argument 4, if the format has one
    TLegacyVersion Version;
    // The key as the cipher receives it, which can differ from the argument: "+7" is read as a
    // number and becomes "7".
    std::string KeyMaterial;
  } cases[] = {
      {"MV20_EnCrypt", "MV20_DeCrypt", "", TLegacyVersion::V20, ""},
      {"MV21_EnCrypt", "MV21_DeCrypt", "200", TLegacyVersion::V21, "200"},
      {"MV21_EnCrypt", "MV21_DeCrypt", "+7", TLegacyVersion::V21, "7"},
      {"MV22_EnCrypt", "MV22_DeCrypt", "256", TLegacyVersion::V22, "256"},
      {"MV30_EnCrypt", "MV30_DeCrypt", "secret", TLegacyVersion::V30, "secret"},
      {"MV32_EnCrypt", "MV32_DeCrypt", "secret", TLegacyVersion::V32, "secret"},
      // The 3.x passwords are taken in Windows-1252; what it lacks becomes "?".
      {"MV30_EnCrypt", "MV30_DeCrypt", "\xc3\xa9\xe2\x82\xac\xe6\x97\xa5", TLegacyVersion::V30,
       "\xe9\x80?"},
      {"MV32_EnCrypt", "MV32_DeCrypt", "a\xc3\xa9", TLegacyVersion::V32, "a\xe9"},
  };
  for (const auto& c : cases) {
    TTempFolder folder;
    folder.WriteFile("plain", AsText(binary));
    auto args = [&](const std::string& word, const char* in, const char* out) {
      std::vector<std::string> a = {word, in, out};
      // A format without a key must get two file names only, because a wrong argument count prints
      // the help listing instead of running the command.
      if (!c.Key.empty()) a.push_back(c.Key);
      return a;
    };
    const TRunResult enc = RunIn(folder, args(c.Encrypt, "plain", "enc"));
    EXPECT_EQ(enc.Out, StreamProgress(3000, "Encode stream") + Line(SInfoLegacyEncrypt))
        << c.Encrypt;
    EXPECT_EQ(enc.ExitStatus, 0) << c.Encrypt;
    // A round trip alone would also pass if both directions used the same wrong sequence, so the
    // encrypted bytes are checked against the reference too. They are a plain XOR, with no header
    // and no change in length.
    EXPECT_EQ(Content(folder, "enc"),
              XorWithSequence(binary, LegacySequence(c.Version, c.KeyMaterial)))
        << c.Encrypt << " " << c.Key;

    const TRunResult dec = RunIn(folder, args(c.Decrypt, "enc", "back"));
    EXPECT_EQ(dec.Out, StreamProgress(3000, "Decode stream") + Line(SInfoLegacyDecrypt))
        << c.Decrypt;
    EXPECT_EQ(dec.ExitStatus, 0) << c.Decrypt;
    EXPECT_EQ(Content(folder, "back"), binary) << c.Decrypt << " " << c.Key;
  }

  TTempFolder folder;
  // The text is printable ASCII, which this format requires, and mixes upper and lower case so
  // that an unwanted case conversion would show.
  const TBytes text = AsBytes("Hello, World! ~ 1.0");
  folder.WriteFile("plain", AsText(text));
  const TRunResult enc = RunIn(folder, {"MV10_EnCrypt", "plain", "enc"});
  // Each character takes three bytes, between a five-byte header and a three-byte trailer: 8 + 3 *
  // 19 = 65.
  const auto encSize = static_cast<std::int64_t>(8 + 3 * text.size());
  EXPECT_EQ(enc.Out, Mv10Progress(19, 0, "Morvex 1.0 encoding") + Line(SInfoLegacyEncrypt));
  EXPECT_EQ(enc.ExitStatus, 0);
  EXPECT_EQ(Content(folder, "enc"), Mv10Encoded(text, false));  // no upper-case conversion
  // The lower-case spelling also shows that command words are matched without regard to case.
  const TRunResult dec = RunIn(folder, {"mv10_decrypt", "enc", "back"});
  EXPECT_EQ(dec.Out, Mv10Progress(encSize, 5, "Morvex 1.0 decoding") + Line(SInfoLegacyDecrypt));
  EXPECT_EQ(dec.ExitStatus, 0);
  EXPECT_EQ(Content(folder, "back"), text);
}

TEST(LegacyCommands, ReplaceAnExistingOutputAndFollowALinkedInput) {
  TTempFolder folder;
  // XOR with zero bytes leaves the key sequence itself, so the output must be exactly its first
  // 300 bytes.
  folder.WriteFile("plain", std::string(300, '\0'));
  folder.WriteFile("out", "an older, longer file that must go entirely");
  fs::create_symlink("plain", folder.File("link"));
  const TRunResult run = RunIn(folder, {"MV20_EnCrypt", "link", "out"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Out;
  EXPECT_EQ(Content(folder, "out"),
            XorWithSequence(TBytes(300, 0), LegacySequence(TLegacyVersion::V20, "")));
  // The three entries are plain, out and link.
  EXPECT_EQ(FolderSnapshot(folder.Path()).size(), 3u);  // nothing temporary remains
}

TEST(LegacyCommands, FailuresPrintTheErrorLineAndLeaveTheFilesAsTheyWere) {
  const std::string text = "plain text\n";  // the line break is not printable
  // The bad byte at 4500 lies beyond the first 4096 bytes, so the failure comes only after one
  // chunk has been accepted. The existing output must survive even then.
  std::string longText(5000, 'x');
  longText[4500] = '\x80';
  const std::string frame = "MVX\x01\x01";
  const std::string trailer = "\x01\x01\x01";
  // The smallest useful 1.0 file: 5 header bytes, 3 for one character and 3 trailer bytes, 11 in
  // all.
  const std::string mv10 = frame + "$\xc8\x10" + trailer;
  const std::string empty = "Output filename must not be empty";
  const std::string notMv10 = "This file was not encrypted with Morvex 1.0";
  const std::string ascii = "Only ASCII text files can be encrypted with Morvex 1.0";
  const std::string range255 = "Key must be a number between 1 and 255";
  const std::string range256 = "Key must be a number between 1 and 256";
  const std::string noKey = "No Keymaterial given (Security Issue)";
  const std::string enc10 = "Morvex 1.0 encoding";
  // The table also pins the order of the checks. An empty output name is reported before any
  // progress line, even for the text that 1.0 cannot encode. With a folder as output, 1.0 encoding
  // prints its start line and then fails on the folder, not on the unprintable input. An empty key
  // is passed as a real argument here, so it reaches the key check instead of the help listing.
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
    std::string Before = "";  // progress printed before the failure
  } cases[] = {
      {{"MV10_EnCrypt", "text", ""}, empty},
      {{"MV10_DeCrypt", "mv10", ""}, empty},
      {{"MV20_EnCrypt", "binary", ""}, empty},
      {{"MV20_DeCrypt", "binary", ""}, empty},
      {{"MV21_EnCrypt", "binary", "", "5"}, empty},
      {{"MV21_DeCrypt", "binary", "", "5"}, empty},
      {{"MV22_EnCrypt", "binary", "", "5"}, empty},
      {{"MV22_DeCrypt", "binary", "", "5"}, empty},
      {{"MV30_EnCrypt", "binary", "", "pw"}, empty},
      {{"MV30_DeCrypt", "binary", "", "pw"}, empty},
      {{"MV32_EnCrypt", "binary", "", "pw"}, empty},
      {{"MV32_DeCrypt", "binary", "", "pw"}, empty},
      {{"MV10_EnCrypt", "text", "out"}, ascii, ProgressLine(11, 0, enc10, Started)},
      {{"MV10_EnCrypt", "text", "existing"}, ascii, ProgressLine(11, 0, enc10, Started)},
      {{"MV10_EnCrypt", "long", "existing"},
       ascii,
       ProgressLine(5000, 0, enc10, Started) + ProgressLine(5000, 4096, enc10, Processing)},
      {{"MV10_DeCrypt", "nine", "out"}, notMv10},
      {{"MV10_DeCrypt", "seven", "out"}, notMv10},
      {{"MV10_DeCrypt", "badsignature", "existing"}, notMv10},
      {{"MV10_DeCrypt", "badtrailer", "out"}, notMv10},
      {{"MV10_DeCrypt", "text", "out"}, notMv10},
      {{"MV21_EnCrypt", "binary", "out", "0"}, range255},
      {{"MV21_EnCrypt", "binary", "existing", "256"}, range255},
      {{"MV21_EnCrypt", "binary", "out", "-1"}, range255},
      {{"MV21_DeCrypt", "binary", "out", "abc"}, range255},
      {{"MV21_DeCrypt", "binary", "out", ""}, range255},
      {{"MV22_EnCrypt", "binary", "out", "257"}, range256},
      {{"MV22_DeCrypt", "binary", "existing", "0"}, range256},
      {{"MV30_EnCrypt", "binary", "out", ""}, noKey},
      {{"MV30_DeCrypt", "binary", "existing", ""}, noKey},
      {{"MV32_EnCrypt", "binary", "out", ""}, noKey},
      {{"MV32_DeCrypt", "binary", "out", ""}, noKey},
      {{"MV20_EnCrypt", "binary", "folder"}, "Cannot create file \"folder\". Is a directory"},
      {{"MV30_DeCrypt", "binary", "missing/out", "pw"},
       "Cannot create file \"missing/out\". No such file or directory"},
      {{"MV10_EnCrypt", "binary", "folder"},
       "Cannot create file \"folder\". Is a directory",
       ProgressLine(4, 0, enc10, Started)},
      {{"MV10_DeCrypt", "mv10", "folder"}, "Cannot create file \"folder\". Is a directory"},
      {{"MV22_DeCrypt", "missing", "out", "1"}, "File missing not found"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps one failure from affecting the next.
    TTempFolder folder;
    folder.WriteFile("text", text);
    folder.WriteFile("long", longText);
    folder.WriteFile("binary", "\x01\x02\x03\x04");
    folder.WriteFile("mv10", mv10);
    // Nine bytes cannot be 8 plus a multiple of 3, and seven are too few even for header and
    // trailer.
    folder.WriteFile("nine", mv10.substr(0, 9));
    folder.WriteFile("seven", mv10.substr(0, 7));
    // This file and the next differ from the valid one in a single byte, so each tests one check
    // alone.
    folder.WriteFile("badsignature", "MVY" + mv10.substr(3));
    folder.WriteFile("badtrailer", frame + "$\xc8\x10" + "\x01\x01\x02");
    folder.WriteFile("existing", "must survive");
    fs::create_directory(folder.File("folder"));
    // Taken after the whole setup, so that a changed "existing", a new "out" or a leftover
    // temporary file would each make the later comparison fail.
    const auto before = FolderSnapshot(folder.Path());

    const TRunResult run = RunIn(folder, c.Arguments);
    // Every case needs at least three arguments, since the label reads the first three unchecked.
    const std::string what = c.Arguments[0] + " " + c.Arguments[1] + " " + c.Arguments[2];
    EXPECT_EQ(run.Out, c.Before + ErrorLine(c.Message)) << what;
    EXPECT_EQ(run.ExitStatus, 1) << what;
    EXPECT_EQ(FolderSnapshot(folder.Path()), before) << what;
  }
}

}  // namespace
