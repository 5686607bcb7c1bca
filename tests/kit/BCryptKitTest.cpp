/*
 * Runs the bcrypt commands of morvex-kit as separate processes and judges them by output and exit
 * status. A hash made with a fixed salt goes to Python's bcrypt module and back to the kit's own
 * check, so agreement does not rest on one implementation. The refusals are compared word for
 * word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRunner.h"
#include "support/PythonOracle.h"

namespace {

TRunResult Kit(const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_KIT_PATH, arguments);
}

TEST(KitBCrypt, HashPrintsTheCryptStringThatCheckAccepts) {
  // Hex for 16 bytes of 0xCC, the shortest salt the kit accepts.
  const std::string salt(32, 'c');
  const TRunResult hashed = Kit({"bcrypt", "hash", "geheim", "--cost", "5", "--salt", salt});
  ASSERT_EQ(hashed.ExitStatus, 0) << hashed.Err;
  // A crypt string has 60 characters: 7 of prefix, 22 of salt and 31 of hash. The newline makes
  // 61.
  ASSERT_EQ(hashed.Out.size(), 61u);
  const std::string crypt = hashed.Out.substr(0, 60);
  EXPECT_EQ(crypt.substr(0, 7), "$2a$05$");
  EXPECT_EQ(RunPython("import bcrypt\nprint(bcrypt.checkpw(b'geheim', b'" + crypt + "'))\n"),
            "True\n");
  EXPECT_EQ(Kit({"bcrypt", "check", "geheim", crypt}).Out, "true\n");
  EXPECT_EQ(Kit({"bcrypt", "check", "Geheim", crypt}).Out, "false\n");
  // Without --salt every run draws a new one.
  const TRunResult first = Kit({"bcrypt", "hash", "geheim", "--cost", "4"});
  const TRunResult second = Kit({"bcrypt", "hash", "geheim", "--cost", "4"});
  EXPECT_NE(first.Out, second.Out);
  EXPECT_EQ(Kit({"bcrypt", "check", "geheim", first.Out.substr(0, 60)}).Out, "true\n");
}

TEST(KitBCrypt, RefusalsEndWithTheLibrarysMessage) {
  // The inputs miss their limits closely where possible: cost 3 against 4, and 73 bytes against
  // 72.
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } cases[] = {
      {{"bcrypt", "hash", "pw", "--cost", "3"},
       "Specified cost factor must be in the range of 4-31"},
      {{"bcrypt", "hash", "pw", "--salt", "00"}, "Minumum allowed salt length (16 byte) exceeded"},
      {{"bcrypt", "hash", std::string(73, 'p'), "--cost", "4"},
       "Password to be hashed is too long. Max. length: 72 bytes"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Kit(c.Arguments);
    EXPECT_EQ(run.Err, "ERROR: " + c.Message + "\n") << c.Message;
    EXPECT_EQ(run.ExitStatus, 1) << c.Message;
  }
}

}  // namespace
