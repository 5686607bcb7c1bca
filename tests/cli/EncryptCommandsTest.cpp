/*
 * Encrypts a file through the executable and reads the container back with the reference parser
 * and decryptor of the test support, so the result is judged by a second implementation.
 * FinishedSteps reduces the progress output to its completed lines, whose order is checked too. A
 * second test covers the error line for a missing input and for an empty password.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/ContainerReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

// The finished progress lines, in order.
std::vector<std::string> FinishedSteps(const std::string& out) {
  // Progress redraws one line with carriage returns, so a finished step is the text between the
  // last return before " = Done" and that mark. From "\r50.00% ... X\r100.00% ... X = Done" it
  // takes "100.00% ... X". Without any return, npos + 1 wraps to 0 and the text is taken from the
  // start.
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = out.find(" = Done\n", start);
    if (end == std::string::npos) break;
    const std::size_t lineStart = out.rfind('\r', end);
    steps.push_back(out.substr(lineStart + 1, end - lineStart - 1));
    start = end + 1;
  }
  return steps;
}

TEST(EncryptCommands, WriteSubFormat5WithOrWithoutMetadata) {
  TTempFolder folder;
  const TBytes random = RandomTestBytes(5000, 11);
  const std::string plain(random.begin(), random.end());
  const std::string in = folder.WriteFile("data.bin", plain);
  struct timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
  // The second spelling is in lower case, which shows that the case of a command does not matter.
  for (const std::string word : {"MV50_EnCrypt", "mv50_encrypt+"}) {
    const bool metadata = word.back() == '+';
    const TRunResult run =
        RunProgram(MORVEX_CLI_PATH, {word, "data.bin", "out.mv5", "pass word"}, "", folder.Path());
    ASSERT_EQ(run.ExitStatus, 0) << run.Out;
    EXPECT_EQ(FinishedSteps(run.Out),
              (std::vector<std::string>{"100.00% ... Calc shannon entropy",
                                        "100.00% ... Encode stream", "100.00% ... Calc HMAC"}));
    EXPECT_EQ(run.Out.back(), '\n');
    const TBytes file = ReadFileBytes(folder.File("out.mv5"));
    const TRefContainer c = RefParse(file, 5, 64, 16);
    const std::string name(c.Field("name").Bytes.begin(), c.Field("name").Bytes.end());
    EXPECT_EQ(name, metadata ? "data.bin" : "");
    // A field that was not stored reads as all ones.
    EXPECT_EQ(c.Number("size", false), metadata ? 5000u : ~0ull);
    EXPECT_EQ(c.Number("time", false), metadata ? 1500000000u : ~0ull);
    EXPECT_EQ(RefDecrypt(file, 5, "SHA3-512", "pass word").Data, random);
  }
}

TEST(EncryptCommands, TheWritersMessageIsTheErrorLine) {
  TTempFolder folder;
  const TRunResult run =
      RunProgram(MORVEX_CLI_PATH, {"MV50_EnCrypt", "missing", "out", "pw"}, "", folder.Path());
  EXPECT_EQ(run.Out, "ERROR: File or folder missing not found\n\n");
  EXPECT_EQ(run.ExitStatus, 1);
  // The input is missing here as well, so the message shows that the password is checked before
  // the input.
  const TRunResult empty =
      RunProgram(MORVEX_CLI_PATH, {"MV50_EnCrypt+", "missing", "out", ""}, "", folder.Path());
  EXPECT_EQ(empty.Out, "ERROR: An empty password is not allowed\n\n");
}

}  // namespace
