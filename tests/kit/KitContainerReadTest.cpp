// morvex-kit decrypt and info.

#include <gtest/gtest.h>

#include "container/MorvexParameters.h"
#include "support/ContainerFiles.h"
#include "support/ProgramRunner.h"

namespace {

// Copies the characters as they are, without a terminating zero.
TBytes Text(const std::string& text) { return TBytes(text.begin(), text.end()); }

TEST(KitContainerRead, DecryptWithThePasswordFromTheLineOrStandardInput) {
  const TTempFolder folder;
  // The container is named after the source with .mvx added, so "a" becomes a.mvx.
  MakeContainer(folder.Path(), "a", Text("kit data"), "p w", Morvex4X_GetDefaultParameters(fvMv51));
  TRunResult run = RunProgram(MORVEX_KIT_PATH, {"decrypt", "a.mvx", "b", "p w"}, "", folder.Path());
  EXPECT_EQ(run.Out, "b\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(ReadFileBytes(folder.File("b")), Text("kit data"));

  // A dash takes the password from standard input. The first line alone counts, without its line
  // break: with "rest" included the HMAC would not match.
  run = RunProgram(MORVEX_KIT_PATH, {"decrypt", "--progress", "a.mvx", "c", "-"}, "p w\nrest\n",
                   folder.Path());
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(ReadFileBytes(folder.File("c")), Text("kit data"));
  // Progress goes to the error stream, so standard output stays usable by scripts.
  EXPECT_TRUE(run.Err.starts_with("Verify HMAC started 0/")) << run.Err;
  EXPECT_NE(run.Err.find("\nDecode stream finished "), std::string::npos) << run.Err;

  run = RunProgram(MORVEX_KIT_PATH, {"decrypt", "a.mvx", "d", "-"}, "wrong\n", folder.Path());
  EXPECT_EQ(run.Err,
            "ERROR: HMAC mismatch. The password is probably wrong or the file is corrupt.\n");
  EXPECT_EQ(run.ExitStatus, 1);
  // The failed run must leave neither d nor a temporary file behind.
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.mvx", "b", "c"}));
}

TEST(KitContainerRead, InfoPrintsTheReportLines) {
  const TTempFolder folder;
  TMV4Parameters p = Morvex4X_GetDefaultParameters(fvMv41Beta);
  MakeContainer(folder.Path(), "named.txt", Text("abc"), "pw", p);
  // No password is given, so the report has to come from what can be read without decrypting.
  const TRunResult run = RunProgram(MORVEX_KIT_PATH, {"info", "named.txt.mvx"}, "", folder.Path());
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  // The start, one line in the middle and the end are checked, which leaves the lines between them
  // free to change.
  EXPECT_TRUE(
      run.Out.starts_with("File Format: Morvex 4.x/5.x Encrypted File\n"
                          "Sub-Format: Morvex 4.1 Beta\n"))
      << run.Out;
  EXPECT_NE(run.Out.find("\nOriginal filename: named.txt\n"), std::string::npos) << run.Out;
  EXPECT_TRUE(
      run.Out.ends_with("\nMessage Authentication: Nested Hash of source data with password\n"))
      << run.Out;
}

}  // namespace
