/*
 * Drives the kit's cipher command as a child process and checks the hex lines it prints. Published
 * AES answers fix the results themselves. The other tests compare runs with each other: input in
 * pieces against input in one go, encoding against decoding, and version names against numbers.
 * The error cases fix the exact messages. The first output line is the result in hex, and a mac=
 * or tag= line can follow it, which is why many checks cut the output at a computed position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRunner.h"

namespace {

TRunResult Kit(const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_KIT_PATH, arguments);
}

// Serves as key, vector and plaintext block, each 16 bytes.
const std::string kZeros16 = "00000000000000000000000000000000";

TEST(KitCipher, PublishedAnswers) {
  // FIPS 197 appendix C.1 as one CBC block under a zero vector.
  TRunResult run =
      Kit({"cipher", "AES", "encode", "--key", "000102030405060708090a0b0c0d0e0f", "--iv", kZeros16,
           "--mode", "cmCBCx", "--in", "00112233445566778899aabbccddeeff"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, 33), "69c4e0d86a7b0430d8cdb78070b4c55a\n");
  EXPECT_EQ(run.Out.substr(33, 4), "mac=");
  // GCM test case 2 of the original proposal, with the tag cut to 96 bits.
  run = Kit({"cipher", "AES128", "encode", "--key", kZeros16, "--iv", "000000000000000000000000",
             "--mode", "cmGCM", "--tag-bits", "96", "--in", kZeros16});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, 33), "0388dace60b6a392f328c2b971b2fe78\n");
  // "tag=", 24 digits for 96 bits and the newline make 29 characters.
  EXPECT_EQ(run.Out.substr(run.Out.size() - 29), "tag=ab6e47d42cec13bdf53a67b2\n");
  // Decoding is given the full 128-bit tag, whose first 12 bytes are the shortened tag from above.
  run = Kit({"cipher", "AES128", "decode", "--key", kZeros16, "--iv", "000000000000000000000000",
             "--mode", "cmGCM", "--expected-tag", "ab6e47d42cec13bdf53a67b21257bddf", "--in",
             "0388dace60b6a392f328c2b971b2fe78"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, 33), kZeros16 + "\n");
}

TEST(KitCipher, PiecesStreamsAndPadding) {
  // 45 is not a multiple of the 16-byte block, so the stream ends in a partial one.
  const std::string input(2 * 45, 'a');  // 45 bytes 0xAA
  const std::vector<std::string> base = {"cipher", "AES",    "encode", "--key", "01",
                                         "--mode", "cmCFSx", "--in",   input};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return Kit(args);
  };
  const TRunResult whole = with({});
  EXPECT_EQ(whole.ExitStatus, 0) << whole.Err;
  // The listed pieces end at bytes 5, 16 and 19, so one cut falls on a block boundary and the
  // others inside a block. The whole output must match, including what follows the ciphertext.
  EXPECT_EQ(with({"--pieces", "5,11,3"}).Out, whole.Out);
  EXPECT_EQ(with({"--chunk", "1"}).Out, whole.Out);
  // Padding goes onto the end of the stream: 45 bytes become 48.
  const TRunResult padded = with({"--padding", "pmPKCS7", "--chunk", "16"});
  EXPECT_EQ(padded.Out.find('\n'), 96u) << padded.Out;
  const TRunResult back = Kit({"cipher", "AES", "decode", "--key", "01", "--mode", "cmCFSx",
                               "--padding", "pmPKCS7", "--in", padded.Out.substr(0, 96)});
  // 90 digits and the newline: the 3 bytes of padding are gone again.
  EXPECT_EQ(back.Out.substr(0, 91), input + "\n");
}

// The TSAFERVersion names, in any case, choose what their numbers choose.
TEST(KitCipher, SaferVersionByNameOrNumber) {
  // The position in this array is the version number, so the order must not change.
  const char* names[] = {"svSK128", "SVSK64", "svsk40", "svK128", "svk64", "SVK40"};
  std::vector<std::string> outputs;
  for (int number = 0; number < 6; ++number) {
    const std::vector<std::string> common = {"cipher",           "SAFER",    "encode", "--key",
                                             "0123456789abcdef", "--mode",   "cmECBx", "--in",
                                             "0011223344556677", "--version"};
    std::vector<std::string> byName = common, byNumber = common;
    byName.push_back(names[number]);
    byNumber.push_back(std::to_string(number));
    const TRunResult run = Kit(byName);
    EXPECT_EQ(run.ExitStatus, 0) << names[number] << run.Err;
    EXPECT_EQ(run.Out, Kit(byNumber).Out) << names[number];
    outputs.push_back(run.Out);
  }
  // Without these two checks the loop would also pass if --version had no effect at all.
  EXPECT_NE(outputs[0], outputs[3]);  // SK-128 and K-128 differ
  EXPECT_NE(outputs[1], outputs[4]);
}

// Each case is one command line with its complete error text. The lists of accepted names are part
// of it, so a new mode or version has to be added here too. The last case also shows that a failed
// tag check prints no plaintext.
TEST(KitCipher, Errors) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Err;
  } cases[] = {
      {{"cipher", "AES", "encode", "--in", "00"}, "ERROR: option --key is required\n"},
      {{"cipher", "AES", "encode", "--key", "01", "--mode", "cmXYZ"},
       "ERROR: unknown mode cmXYZ (accepted: cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, "
       "cmCFS8, cmCFSx, cmECBx, cmGCM)\n"},
      {{"cipher", "SAFER", "encode", "--key", "01", "--in", "00", "--version", "svSK96"},
       "ERROR: unknown version svSK96 (accepted: svSK128, svSK64, svSK40, svK128, svK64, svK40)\n"},
      {{"cipher", "SAFER", "encode", "--key", "01", "--in", "00", "--version", "-1"},
       "ERROR: invalid version: -1\n"},
      {{"cipher", "AES", "encode", "--key", "01", "--in", "00", "--pieces", "2"},
       "ERROR: the pieces are longer than the input\n"},
      {{"cipher", "Null", "encode", "--key", "", "--rounds", "3", "--in", "00"},
       "ERROR: TCipher_Null has no rounds setting\n"},
      {{"cipher", "AES128", "encode", "--key", "00000000000000000000000000000000ff"},
       "ERROR: Keymaterial is too large for use (Security Issue)\n"},
      {{"cipher", "AES", "decode", "--key", "01", "--mode", "cmGCM", "--in", "00", "--expected-tag",
        "00"},
       "ERROR: Calculated authentication value does not match given expected value\n"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Kit(c.Arguments);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.ExitStatus, 1);
  }
}

}  // namespace
