/*
 * Runs the command-line tool and compares everything it prints with a verbatim copy of the help
 * listing, then checks the program name shown in that listing. A table of calls fixes which
 * arguments succeed, which fail and when the wait for a key follows. The second test passes a
 * different argument zero and looks for the new name in real output, while the third checks the
 * naming rule directly on ProgramNameFromPath.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/HelpListing.h"
#include "support/ProgramRunner.h"

namespace {

// The raw string starts right after its opening parenthesis and ends with a line break, so the
// expected output has no blank line before the title and one newline after the last command.
const std::string kListing = R"(Halvex Morvex 5.1                   Version 5.1 (2025-04-07)
Developed by the Halvex Morvex team https://morvex.halvex.example/


=== Encrypting and decrypting files or folders ===
MORVEX MV50_EnCrypt  <InFile> <OutFile> <Password>  -- Encrypts a file using Morvex 5.x
MORVEX MV50_EnCrypt+ <InFile> <OutFile> <Password>  -- Same as MV50_EnCrypt, but with metadata name+size+date
MORVEX MV50_DeCrypt  <InFile> <OutFile> <Password>  -- Decrypts a Morvex 4.x or 5.x encrypted file
MORVEX MV50_FileInfo <InFile>                       -- Shows details of a Morvex 4.x or 5.x encrypted file

=== Support for legacy file formats ===
MORVEX MV10_EnCrypt  <InFile> <OutFile>             -- Encrypts a file using the Morvex 1.0 format (INSECURE)
MORVEX MV10_DeCrypt  <InFile> <OutFile>             -- Decrypts a file using the Morvex 1.0 format (INSECURE)
MORVEX MV20_EnCrypt  <InFile> <OutFile>             -- Encrypts a file using the Morvex 2.0 format (INSECURE)
MORVEX MV20_DeCrypt  <InFile> <OutFile>             -- Decrypts a file using the Morvex 2.0 format (INSECURE)
MORVEX MV21_EnCrypt  <InFile> <OutFile> <Key1..255> -- Encrypts a file using the Morvex 2.1 format (INSECURE)
MORVEX MV21_DeCrypt  <InFile> <OutFile> <Key1..255> -- Decrypts a file using the Morvex 2.1 format (INSECURE)
MORVEX MV22_EnCrypt  <InFile> <OutFile> <Key1..256> -- Encrypts a file using the Morvex 2.2 format (INSECURE)
MORVEX MV22_DeCrypt  <InFile> <OutFile> <Key1..256> -- Decrypts a file using the Morvex 2.2 format (INSECURE)
MORVEX MV30_EnCrypt  <InFile> <OutFile> <Password>  -- Encrypts a file using the Morvex 3.0 format (INSECURE)
MORVEX MV30_DeCrypt  <InFile> <OutFile> <Password>  -- Decrypts a file using the Morvex 3.0 format (INSECURE)
MORVEX MV32_EnCrypt  <InFile> <OutFile> <Password>  -- Encrypts a file using the Morvex 3.2 format (INSECURE)
MORVEX MV32_DeCrypt  <InFile> <OutFile> <Password>  -- Decrypts a file using the Morvex 3.2 format (INSECURE)

=== Extras ===
MORVEX DeleteFile    <File>     -- Wipes a file from a disk in a secure way
MORVEX DeleteFolder  <Folder>   -- Wipes a complete folder from a disk in a secure way
MORVEX Help                     -- Shows this command listing
)";

// The listing already ends its own last line, so the leading newline here shows up as a blank line
// before the prompt.
const std::string kKeyWait = "\nPress any key to exit ...\n";

struct TListingCase {
  std::vector<std::string> Arguments;
  std::string Stdin;
  std::string Tail;  // what follows the listing
  int ExitStatus;
};

TEST(HelpListing, ExitStatusAndWaitFollowHowTheToolWasCalled) {
  // Help succeeds only as a lone argument: "Help more" prints the same listing but exits with 1.
  // The wait belongs to the call without arguments. An empty string still counts as an argument,
  // so that call fails without waiting.
  const TListingCase cases[] = {
      {{}, "", kKeyWait, 0},  // end of input ends the wait
      {{}, "x\nnot read\n", kKeyWait, 0},
      {{"help"}, "", "", 0},
      {{"HELP"}, "", "", 0},
      {{"--HELP"}, "", "", 0},
      {{"/?"}, "", "", 0},
      {{"Help", "more"}, "", "", 1},
      {{"Frobnicate"}, "", "", 1},
      {{""}, "", "", 1},
      {{"-help"}, "", "", 1},
      {{"MV50_EnCrypt", "in", "out"}, "", "", 1},  // a listed word with the wrong count
      {{"MV50_FileInfo"}, "", "", 1},
      {{"DeleteFile", "a", "b"}, "", "", 1},
  };
  for (const TListingCase& c : cases) {
    // The call without arguments has no element 0 to read, so it gets a label of its own.
    const std::string shown = c.Arguments.empty() ? "(none)" : c.Arguments[0];
    const TRunResult run = RunProgram(MORVEX_CLI_PATH, c.Arguments, c.Stdin);
    // The comparison is exact, so a failing call may add no error text to the listing; its exit
    // status alone tells it apart.
    EXPECT_EQ(run.Out, kListing + c.Tail) << shown;
    EXPECT_EQ(run.ExitStatus, c.ExitStatus) << shown;
    EXPECT_EQ(run.Err, "") << shown;
  }
}

TEST(HelpListing, ShowsTheProgramNameFromArgumentZero) {
  const TRunResult run = RunProgram(MORVEX_CLI_PATH, {"help"}, "", "", "/opt/tools/crypt.bin");
  // The leading newline ties the match to the start of a line, so nothing may stand before CRYPT.
  EXPECT_NE(run.Out.find("\nCRYPT MV50_EnCrypt  <InFile> <OutFile> <Password>  -- Encrypts"),
            std::string::npos)
      << run.Out;
  // The search is case-sensitive, so the mixed-case Morvex in the title and descriptions does not
  // trip it.
  EXPECT_EQ(run.Out.find("MORVEX"), std::string::npos);
}

TEST(HelpListing, ProgramNameIsTheUpperCaseLastComponentWithoutExtension) {
  // Only the last extension is dropped, so Tool.v2.exe keeps ".V2", and the dot in dir.d is
  // ignored because it belongs to a folder. The ö stays lower case: letters outside ASCII are not
  // converted.
  const std::pair<const char*, const char*> cases[] = {
      {"crypt.bin", "CRYPT"},           {"/usr/local/bin/morvex", "MORVEX"},
      {"./a.b/Tool.v2.exe", "TOOL.V2"}, {"mörvex", "MöRVEX"},
      {"dir.d/plain", "PLAIN"},         {"", ""},
  };
  for (const auto& [argument0, name] : cases) EXPECT_EQ(ProgramNameFromPath(argument0), name);
}

}  // namespace
