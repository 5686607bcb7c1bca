/*
 * Runs morvex-kit as a separate program and compares its standard output, standard error and exit
 * status for the identity, crc, list and format commands, for wrong usage and for help. Tables of
 * command lines go through Kit and then ExpectOutput or ExpectError. Some expected texts are
 * literals; others are computed in the test process by the library itself, so list and the long
 * format cases require the program and the test to agree on the registered classes and their
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dec/cipher/DECCipherBase.h"
#include "dec/format/DECFormat.h"
#include "dec/hash/DECHashBase.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

TRunResult Kit(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProgram(MORVEX_KIT_PATH, arguments, input);
}

void ExpectOutput(const TRunResult& run, const std::string& out, const std::string& what) {
  EXPECT_EQ(run.Out, out) << what;
  EXPECT_EQ(run.Err, "") << what;
  EXPECT_EQ(run.ExitStatus, 0) << what;
}

// Rows give the bare message; the ERROR: prefix and the line break are added here. Standard output
// must be empty, so a command may not print part of a result before it fails.
void ExpectError(const TRunResult& run, const std::string& message, const std::string& what) {
  EXPECT_EQ(run.Out, "") << what;
  EXPECT_EQ(run.Err, "ERROR: " + message + "\n") << what;
  EXPECT_EQ(run.ExitStatus, 1) << what;
}

TEST(KitIdentity, PrintsEightUpperCaseDigitsOrMinusOne) {
  // Options may stand before or after the name, and the base may carry 0x and lower-case digits.
  // 0E9D4F7C keeps its leading zero. The XTEA row answers -1 with exit status 0, so -1 counts as a
  // result and not as an error.
  const struct {
    std::vector<std::string> Arguments;
    const char* Out;
  } cases[] = {
      {{"identity", "TCipher_AES"}, "E84F910E\n"},
      {{"identity", "THash_SHA256"}, "9EE7F031\n"},
      {{"identity", "TCipher_AES", "--base", "1259D82A"}, "988B2D75\n"},
      {{"identity", "--base", "0x1259d82a", "THash_SHA3_512"}, "6792C1A1\n"},
      {{"identity", "TCipher_AES", "--legacy", "--base", "19387612"}, "40D68F4D\n"},
      {{"identity", "THash_SHA0", "--base", "84671842", "--legacy"}, "0E9D4F7C\n"},
      {{"identity", "TCipher_XTEA", "--base", "19387612", "--legacy"}, "-1\n"},
      {{"identity", "TCipher_AES", "--base", "0"}, "7F96EDCF\n"},
  };
  for (const auto& c : cases) ExpectOutput(Kit(c.Arguments), c.Out, c.Arguments[1]);
}

TEST(KitCrc, PrintsAsManyDigitsAsTheWidthNeeds) {
  // Four bits make a digit, rounded up: 10 bits print three digits, 15 bits four. CRC32 is another
  // name for CRC_32CCITT and not for CRC_32, as the different sums show.
  const struct {
    const char* Type;
    const char* Out;
  } cases[] = {
      {"CRC_24", "21cf02\n"},   {"crc_24", "21cf02\n"},        {"CRC_10", "391\n"},
      {"CRC_8", "07\n"},        {"CRC_15CAN", "3645\n"},       {"CRC_16XModem", "0c73\n"},
      {"CRC_32", "7dc08c09\n"}, {"CRC_32CCITT", "cbf43926\n"}, {"CRC32", "cbf43926\n"},
      {"crc32", "cbf43926\n"},  {"CRC_16ZMODEM", "31c3\n"},
  };
  for (const auto& c : cases) {
    ExpectOutput(Kit({"crc", c.Type}, "123456789"), c.Out, c.Type);
    // --in is the hex of the same nine digits and takes precedence over standard input.
    ExpectOutput(Kit({"crc", c.Type, "--in", "313233343536373839"}, "ignored"), c.Out, c.Type);
  }
  ExpectOutput(Kit({"crc", "CRC32"}), "00000000\n", "empty input");
  // Built from single characters because a string made from a literal would end at the zero byte.
  // Text handling of the input could cut or change these bytes.
  const std::string bytes = {'\0', '\xff', '\n', '\r'};
  ExpectOutput(Kit({"crc", "CRC32"}, bytes), Kit({"crc", "CRC32", "--in", "00FF0a0D"}).Out,
               "binary input");
}

std::string Lines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

TEST(KitList, PrintsEachRegistryInRegistrationOrder) {
  // ClassList here is the registry of the test process, so this holds only while both programs
  // register the same classes in the same order.
  ExpectOutput(Kit({"list", "ciphers"}), Lines(TDECCipher::ClassList().GetClassList()), "ciphers");
  ExpectOutput(Kit({"list", "HASHES"}), Lines(TDECHash::ClassList().GetClassList()), "hashes");
  const TRunResult formats = Kit({"list", "formats"});
  ExpectOutput(formats, Lines(TDECFormat::ClassList().GetClassList()), "formats");
  EXPECT_TRUE(formats.Out.starts_with("TFormat_Copy\nTFormat_HEX\n")) << formats.Out;
  ExpectError(Kit({"list", "tables"}), "unknown list tables (accepted: ciphers, hashes, formats)",
              "list");
}

TEST(KitFormat, EncodesDecodesAndValidatesTheInput) {
  // Without --raw the result is printed as hex and a line break, so even an empty result prints
  // one; with --raw the bytes come out alone. --in gives the input bytes as hex: 7a7a is zz, which
  // is no HEX text, and the answer false still exits with 0.
  const struct {
    std::vector<std::string> Arguments;
    std::string Input;
    std::string Out;
  } cases[] = {
      {{"format", "TFormat_Base64", "encode"}, "hello", "614756736247383d\n"},  // "aGVsbG8="
      {{"format", "base64", "decode", "--raw"}, "aGVsbG8=", "hello"},
      {{"format", "Base64", "DECODE"}, "aGVsbG8=", "68656c6c6f\n"},
      {{"format", "HEX", "valid"}, "00fF", "true\n"},
      {{"format", "HEX", "valid", "--in", "7a7a"}, "", "false\n"},
      {{"format", "TFormat_HEX", "encode", "--in", "00ff"}, "", "30304646\n"},
      {{"format", "tformat_base16", "encode", "--in", "00ff"}, "", "30304646\n"},  // unregistered
      {{"format", "HEX", "encode"}, "", "\n"},
  };
  for (const auto& c : cases) ExpectOutput(Kit(c.Arguments, c.Input), c.Out, c.Arguments[1]);

  // The unregistered Base16 format works by its full name above, while its short name finds
  // nothing here.
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } errors[] = {
      {{"format", "Base16", "encode"},
       "Class Base16 is not registered" + KitAcceptedClasses("formats")},
      {{"format", "TCipher_Null", "encode"},
       "Class TCipher_Null is not registered" + KitAcceptedClasses("formats")},
      {{"format", "HEX", "frob"}, "unknown format action frob (accepted: encode, decode, valid)"},
      {{"format", "HEX"}, "usage: morvex-kit format CLASS encode|decode|valid"},
  };
  for (const auto& e : errors) ExpectError(Kit(e.Arguments, "00"), e.Message, e.Arguments[1]);
}

// Inputs of many pieces, streamed or read whole, give the library's whole-input result; an
// error far into a streamed input leaves no output behind.
TEST(KitFormat, LongInputsGiveTheWholeInputResult) {
  // 300001 is 3 * 100000 + 1, so the base-64 encoders finish on a partial group.
  const TBytes data = RandomTestBytes(300001, 5);
  const std::string raw(data.begin(), data.end());
  const std::string hexText = "0x" + ToHex(data);
  const auto text = [](const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
  const struct {
    std::vector<std::string> Arguments;
    std::string Input;
    std::string Out;
  } cases[] = {
      {{"format", "HEX", "decode", "--raw"}, hexText, raw},
      // The first separator drops what came before it, here many pieces of the input.
      {{"format", "HEX", "decode", "--raw"},
       ToHex(RandomTestBytes(70000, 6)) + "$" + ToHex(data),
       raw},
      {{"format", "TFormat_MIME64", "encode", "--raw"},
       raw,
       text(TFormat_MIME64::ClassDesc.Encode(data))},
      {{"format", "Radix64", "encode", "--raw"},
       raw,
       text(TFormat_Radix64::ClassDesc.Encode(data))},
      {{"format", "UU", "decode", "--raw"}, text(TFormat_UU::ClassDesc.Encode(data)), raw},
  };
  for (const auto& c : cases)
    ExpectOutput(Kit(c.Arguments, c.Input), c.Out, c.Arguments[1] + " " + c.Arguments[2]);
  // The bad character comes after 600004 good ones, and ExpectError still demands empty standard
  // output.
  ExpectError(Kit({"format", "HEX", "decode"}, hexText + "?"), "Input is not an valid HEX format",
              "HEX decode");
}

TEST(KitErrors, ClearMessagesAndExitStatusOne) {
  // Wrong values fail for different reasons: G is no hex digit, 17 digits exceed 64 bits, and 123
  // does not make whole bytes.
  const struct {
    std::vector<std::string> Arguments;
    const char* Message;
  } cases[] = {
      {{}, "no command given (see --help)"},
      {{"frobnicate"}, "unknown command frobnicate (see --help)"},
      {{"info"}, "usage: morvex-kit info IN"},
      {{"identity"}, "usage: morvex-kit identity NAME [--base HEX] [--legacy]"},
      {{"identity", "a", "b"}, "usage: morvex-kit identity NAME [--base HEX] [--legacy]"},
      {{"identity", "x", "--base"}, "option --base needs a value"},
      {{"identity", "x", "--base", "12G4"}, "invalid --base: 12G4"},
      {{"identity", "x", "--base", "11112222333344445"}, "invalid --base: 11112222333344445"},
      {{"identity", "x", "--legacy", "--legacy"}, "option --legacy is given twice"},
      {{"identity", "x", "--key", "00"}, "unknown option --key"},
      {{"crc", "CRC_99"},
       "unknown CRC type CRC_99 (accepted: CRC_8, CRC_10, CRC_12, CRC_16, CRC_16CCITT, "
       "CRC_16XModem, CRC_24, CRC_32, CRC_32CCITT, CRC_32ZModem, CRC_8ATMHEC, CRC_8SMBus, "
       "CRC_15CAN, CRC_16ZMODEM)"},
      {{"crc", "CRC_8", "--in", "123"}, "invalid hexadecimal --in: 123"},
      {{"crc", "CRC_8", "--in", "zz"}, "invalid hexadecimal --in: zz"},
  };
  // The first row has no arguments, so Arguments[0] may not be read for its label.
  for (const auto& c : cases)
    ExpectError(Kit(c.Arguments), c.Message, c.Arguments.empty() ? "(none)" : c.Arguments[0]);
}

TEST(KitHelp, ListsTheInterfaceAndEachCommandsUsage) {
  const TRunResult all = Kit({"--help"});
  EXPECT_EQ(all.ExitStatus, 0);
  for (const char* line : {"  identity NAME [--base HEX] [--legacy]\n", "  crc TYPE",
                           "  list ciphers|hashes|formats\n", "  hash"})
    EXPECT_NE(all.Out.find(line), std::string::npos) << line;
  // Asked for, the usage line goes to standard output with status 0; when the name is missing it
  // is the text of an error.
  ExpectOutput(Kit({"identity", "--help"}),
               "Usage: morvex-kit identity NAME [--base HEX] [--legacy]\n", "identity --help");
}

}  // namespace
