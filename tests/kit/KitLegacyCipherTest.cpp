/*
 * Drives the kit program's cipher command with the legacy Hlx ciphers. A table of short worked
 * vectors is checked in ECB mode, then the same classes and keys encrypt and decrypt 300 random
 * bytes in the other modes they allow. The last test checks the error text for keys, a mode and a
 * class that are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LegacyReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

TRunResult Kit(const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_KIT_PATH, arguments);
}

// --key takes hex, so a numeric key travels as the hex of its decimal digits: 7 becomes 37 and 256
// becomes 323536.
std::string HexOf(const std::string& text) { return ToHex(TBytes(text.begin(), text.end())); }

TEST(KitLegacyCipher, SequencesInEcbAndRoundTripsInEveryOtherMode) {
  // The zero data shows the key sequence itself: key 7 counts 07, 08, key abc repeats as 61 62 63
  // 61, and 256 wraps to 00, 01.
  const struct {
    std::string Class, Key, In, Out;
  } worked[] = {
      {"HlxMorvex20", "", "000000", "000102"},
      {"TCipher_HlxMorvex21", HexOf("7"), "0000", "0708"},
      {"HlxMorvex22", HexOf("256"), "0000", "0001"},
      {"HlxMorvex30", HexOf("abc"), "00000000", "61626361"},
      {"HlxMorvex32", HexOf("abc"), "00000000", "62636362"},
  };
  for (const auto& w : worked) {
    const TRunResult run = Kit({"cipher", w.Class, "encode", "--key", w.Key, "--mode", "cmECBx",
                                "--in", w.In, "--pieces", "1"});
    EXPECT_EQ(run.Out, w.Out + "\n") << w.Class << " " << run.Err;
    EXPECT_EQ(run.ExitStatus, 0) << w.Class;
  }

  const std::string plain = ToHex(RandomTestBytes(300, 4));
  for (const auto& w : worked) {
    for (const char* mode :
         {"cmCTSx", "cmCBCx", "cmCFB8", "cmCFBx", "cmOFB8", "cmOFBx", "cmCFS8", "cmCFSx"}) {
      const TRunResult enc = Kit({"cipher", w.Class, "encode", "--key", w.Key, "--mode", mode,
                                  "--in", plain, "--chunk", "7"});
      ASSERT_EQ(enc.ExitStatus, 0) << w.Class << " " << mode << " " << enc.Err;
      // The first output line is the ciphertext; what follows, from the line break on, is compared
      // as the MAC further down.
      const std::string cipherText = enc.Out.substr(0, enc.Out.find('\n'));
      EXPECT_NE(cipherText, plain) << w.Class << " " << mode;
      // Decoding is cut differently from encoding, so the result must not depend on where the
      // pieces end.
      const TRunResult dec = Kit({"cipher", w.Class, "decode", "--key", w.Key, "--mode", mode,
                                  "--in", cipherText, "--pieces", "100,3"});
      EXPECT_EQ(dec.Out.substr(0, dec.Out.find('\n')), plain) << w.Class << " " << mode;
      // Both directions end on the same feedback, so the MACs agree.
      EXPECT_EQ(dec.Out.substr(dec.Out.find('\n')), enc.Out.substr(enc.Out.find('\n')))
          << w.Class << " " << mode;
    }
  }
}

TEST(KitLegacyCipher, KeyRefusals) {
  // HlxMorvex20 takes no key at all, so even one byte is too large, and the one-byte block of
  // HlxMorvex32 rules out cmGCM.
  const struct {
    std::vector<std::string> Arguments;
    std::string Err;
  } cases[] = {
      {{"cipher", "HlxMorvex21", "encode", "--key", HexOf("0"), "--in", "00"},
       "ERROR: Key must be a number between 1 and 255\n"},
      {{"cipher", "HlxMorvex22", "encode", "--key", HexOf("x"), "--in", "00"},
       "ERROR: Key must be a number between 1 and 256\n"},
      {{"cipher", "HlxMorvex30", "encode", "--key", "", "--in", "00"},
       "ERROR: No Keymaterial given (Security Issue)\n"},
      {{"cipher", "HlxMorvex20", "encode", "--key", "01", "--in", "00"},
       "ERROR: Keymaterial is too large for use (Security Issue)\n"},
      {{"cipher", "HlxMorvex32", "encode", "--key", "01", "--mode", "cmGCM", "--in", "00"},
       "ERROR: Block size must be 128 bit for selected mode cmGCM\n"},
      {{"cipher", "RepeatingXorSequence", "encode", "--key", "01", "--in", "00"},
       "ERROR: Class RepeatingXorSequence is not registered" + KitAcceptedClasses("ciphers") +
           "\n"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Kit(c.Arguments);
    EXPECT_EQ(run.Err, c.Err) << c.Arguments[1];
    EXPECT_EQ(run.ExitStatus, 1) << c.Arguments[1];
  }
}

}  // namespace
