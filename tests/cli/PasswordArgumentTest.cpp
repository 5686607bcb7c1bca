// A password argument of "-": read from a pipe, or asked for on a terminal (a pseudo-terminal
// driven by pty_session.py beside this file).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/FolderSnapshot.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

using TSnapshot = std::map<std::string, std::string>;

const std::string kPtySession = std::string(MORVEX_VECTORS_DIR) + "/../cli/pty_session.py";
const std::string kPlain = "the plain text\n";
// The space shows that the password stays one word on its way through the shell script and the
// argument list.
const std::string kPassword = "pass word";

// Runs morvex with Arguments, its standard input fed by a pipe from printf Line.
TRunResult RunWithPipedLine(const std::vector<std::string>& arguments, const std::string& line,
                            const std::string& workDir) {
  // With sh -c, the first word after the script becomes $0, here the program's path, and the next
  // becomes $1, the line to pipe. The shift drops that line, so "$@" holds only the arguments for
  // morvex. The format '%s' passes the line on without adding a line break, so a test decides
  // exactly which bytes end it.
  std::vector<std::string> shell = {"-c", "line=$1; shift; printf '%s' \"$line\" | \"$0\" \"$@\"",
                                    MORVEX_CLI_PATH, line};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return RunProgram("/bin/sh", shell, "", workDir);
}

struct TTerminalRun {
  // This value stays when the session gave no result line, and it differs from every status the
  // tests expect.
  int ExitStatus = -1;
  bool EchoAfterwards = false;
  std::string Screen;
};

// Runs morvex on a terminal: Steps are the pairs ("expect", text) and ("send", text).
TTerminalRun RunOnTerminal(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& steps,
                           const std::string& workDir) {
  // The steps become a JSON array of pairs, for example [["expect","Password: "],["send","half"]].
  // At least one step is needed, since the first one opens the outer array. Quotes and backslashes
  // are not escaped, so the texts must not contain them.
  std::string json;
  for (const auto& [kind, text] : steps) {
    json += json.empty() ? "[[\"" : ",[\"";
    json += kind;
    json += "\",\"";
    for (const char c : text) {
      // JSON strings may not hold raw control characters; line feed and Ctrl-C are the two that
      // the steps use.
      if (c == '\n')
        json += "\\n";
      else if (c == '\x03')
        json += "\\u0003";
      else
        json += c;
    }
    json += "\"]";
  }
  json += "]";
  std::vector<std::string> command = {kPtySession, workDir, json, MORVEX_CLI_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TRunResult run = RunProgram("/usr/bin/python3", command);
  TTerminalRun result;
  // The first line of output carries the result and the rest is the screen. The exit status leads
  // that line and the echo flag is its last character: from "130 1", stoi takes 130 and stops at
  // the space, and the final "1" means echo is on.
  const std::size_t lineEnd = run.Out.find('\n');
  EXPECT_NE(lineEnd, std::string::npos) << run.Out << run.Err;
  // An ASSERT cannot be used in a function that returns a value, hence the separate check and
  // return.
  if (lineEnd == std::string::npos) return result;
  result.ExitStatus = std::stoi(run.Out.substr(0, lineEnd));
  result.EchoAfterwards = run.Out.substr(lineEnd - 1, 1) == "1";
  result.Screen = run.Out.substr(lineEnd + 1);
  return result;
}

TEST(PasswordArgument, ADashReadsOneLineFromAPipeWithItsLineBreakRemoved) {
  for (const char* version : {"MV50", "MV30", "MV32"}) {
    TTempFolder folder;
    folder.WriteFile("plain.txt", kPlain);
    const std::string encrypt = std::string(version) + "_EnCrypt";
    const std::string decrypt = std::string(version) + "_DeCrypt";
    TRunResult run =
        RunWithPipedLine({encrypt, "plain.txt", "enc", "-"}, kPassword + "\r\n", folder.Path());
    // Both decryptions below need the file enc, so the test stops here without it.
    ASSERT_EQ(run.ExitStatus, 0) << version << run.Out << run.Err;
    // The password read is exactly the one given as an argument.
    run =
        RunProgram(MORVEX_CLI_PATH, {decrypt, "enc", "by-argument", kPassword}, "", folder.Path());
    EXPECT_EQ(run.ExitStatus, 0) << version << run.Out;
    EXPECT_EQ(ReadFileText(folder.File("by-argument")), kPlain) << version;
    // Only the first line may count as the password; if the second were included, the decryption
    // would fail.
    run = RunWithPipedLine({decrypt, "enc", "by-pipe", "-"}, kPassword + "\nnext line\n",
                           folder.Path());
    EXPECT_EQ(run.ExitStatus, 0) << version << run.Out;
    EXPECT_EQ(ReadFileText(folder.File("by-pipe")), kPlain) << version;
  }
}

TEST(PasswordArgument, ATerminalIsAskedWithoutEchoTwiceWhenEncrypting) {
  TTempFolder folder;
  folder.WriteFile("plain.txt", kPlain);
  TTerminalRun run = RunOnTerminal({"MV50_EnCrypt", "plain.txt", "enc", "-"},
                                   {{"expect", "Password: "},
                                    {"send", kPassword + "\n"},
                                    {"expect", "Repeat password: "},
                                    {"send", kPassword + "\n"}},
                                   folder.Path());
  EXPECT_EQ(run.ExitStatus, 0) << run.Screen;
  EXPECT_EQ(run.Screen.find(kPassword), std::string::npos) << run.Screen;
  EXPECT_TRUE(run.EchoAfterwards);

  run = RunOnTerminal({"MV50_DeCrypt", "enc", "dec", "-"},
                      {{"expect", "Password: "}, {"send", kPassword + "\n"}}, folder.Path());
  EXPECT_EQ(run.ExitStatus, 0) << run.Screen;
  // Decryption asks once, unlike encryption.
  EXPECT_EQ(run.Screen.find("Repeat password: "), std::string::npos) << run.Screen;
  EXPECT_EQ(run.Screen.find(kPassword), std::string::npos) << run.Screen;
  EXPECT_EQ(ReadFileText(folder.File("dec")), kPlain);
}

TEST(PasswordArgument, AMismatchOrCtrlCAtThePromptCreatesNothingAndLeavesEchoOn) {
  TTempFolder folder;
  folder.WriteFile("plain.txt", kPlain);
  const TSnapshot before = FolderSnapshot(folder.Path());
  TTerminalRun run = RunOnTerminal({"MV32_EnCrypt", "plain.txt", "enc", "-"},
                                   {{"expect", "Password: "},
                                    {"send", "one\n"},
                                    {"expect", "Repeat password: "},
                                    {"send", "two\n"}},
                                   folder.Path());
  EXPECT_EQ(run.ExitStatus, 1);
  // The terminal turns the program's line feed into CR LF.
  EXPECT_NE(run.Screen.find("ERROR: The passwords do not match\r\n"), std::string::npos)
      << run.Screen;
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);

  run =
      RunOnTerminal({"MV50_EnCrypt", "plain.txt", "enc", "-"},
                    {{"expect", "Password: "}, {"send", "half"}, {"send", "\x03"}}, folder.Path());
  // By shell convention, 130 is 128 plus 2, the number of SIGINT, which Ctrl-C raises on a
  // terminal.
  EXPECT_EQ(run.ExitStatus, 130) << run.Screen;
  // The interrupt arrives in the middle of the input, while echo is off, so it must be turned on
  // again on this path too.
  EXPECT_TRUE(run.EchoAfterwards);
  EXPECT_EQ(FolderSnapshot(folder.Path()), before);
}

}  // namespace
