// The kit commands that stream their input hold no more of it at a time however long it is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"

namespace {

// The peak memory of morvex-kit over Mebibytes of Fill bytes piped into its standard input,
// as the system accounts it for a finished child (python3 is a test dependency anyway).
// Under AddressSanitizer freed memory is held back for a while; that memory is not the
// program's, so the sanitizer keeps only a little of it.
long PeakKilobytes(const std::vector<std::string>& arguments, int mebibytes, char fill) {
  const std::string script =
      "import os, resource, subprocess, sys\n"
      "os.environ['ASAN_OPTIONS'] = os.environ.get('ASAN_OPTIONS', '') + ':quarantine_size_mb=4'\n"
      "child = subprocess.Popen(sys.argv[3:], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)\n"
      "block = bytes([int(sys.argv[2])]) * (1 << 20)\n"
      "for _ in range(int(sys.argv[1])): child.stdin.write(block)\n"
      "child.stdin.close()\n"
      "assert child.wait() == 0\n"
      "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n";
  std::vector<std::string> line = {"-c", script, std::to_string(mebibytes),
                                   std::to_string(static_cast<unsigned char>(fill)),
                                   MORVEX_KIT_PATH};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const TRunResult run = RunProgram("/usr/bin/python3", line);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  return std::atol(run.Out.c_str());
}

// Not a timing test: what stays flat is the memory, however long the input. The formats
// are fed their own digits to decode.
TEST(KitStreaming, HashHmacCipherAndFormatHoldAFlatPeak) {
  const std::string key(64, '0');
  const struct {
    std::vector<std::string> Arguments;
    char Fill;
  } cases[] = {
      {{"hash", "THash_SHA256"}, 0},
      {{"hmac", "THash_SHA3_256", "--key", "0102"}, 0},
      {{"cipher", "AES", "encode", "--key", key, "--mode", "cmCBCx"}, 0},
      {{"format", "HEX", "encode"}, 0},
      {{"format", "HEX", "decode"}, '0'},
      {{"format", "Base64", "encode"}, 0},
      {{"format", "Base64", "decode"}, 'A'},
  };
  for (const auto& [arguments, fill] : cases) {
    const long small = PeakKilobytes(arguments, 1, fill);
    const long large = PeakKilobytes(arguments, 256, fill);
    EXPECT_GT(small, 0);
    EXPECT_LT(large - small, 16 * 1024)
        << arguments[0] << " " << arguments[1] << ": " << small << " KiB, then " << large << " KiB";
  }
}

}  // namespace
