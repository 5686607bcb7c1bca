/*
 * Runs the kit program's encrypt command in a temporary folder and checks what it leaves behind:
 * exit status, standard error and the container written there. Containers are read back with the
 * reference parser and decryptor of the test support, or compared through the info command. The
 * refusal cases check the exact error text and that no output file appears. Each test writes
 * in.txt first, because the command lines name it relative to the folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "container/MorvexIdentity.h"
#include "support/ContainerReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

// Puts the command name ahead of the arguments, so callers list only what follows encrypt. The
// folder's path goes to the runner too, and plain names such as in.txt and out end up inside it.
TRunResult Kit(const TTempFolder& folder, std::vector<std::string> arguments,
               const std::string& input = "") {
  arguments.insert(arguments.begin(), "encrypt");
  return RunProgram(MORVEX_KIT_PATH, arguments, input, folder.Path());
}

TEST(KitEncrypt, OptionsChangeTheDefaultsOfTheSubFormat) {
  TTempFolder folder;
  folder.WriteFile("in.txt", std::string(1000, 'k'));
  // The mode is accepted in lower case, cmgcm for cmGCM. --orig-size stands alone, while the other
  // options take the word after them.
  const TRunResult run =
      Kit(folder, {"in.txt", "out",        "pw",       "--mode",       "cmgcm",    "--gcm-tag",
                   "12",     "--kdf",      "kvPbkdf2", "--iterations", "10000",    "--iv-size",
                   "12",     "--filler",   "0",        "--padding",    "pmNone",   "--seed-size",
                   "20",     "--compress", "No",       "--name",       "fpExpose", "--orig-size",
                   "--hash", "SHA256",     "--cipher", "TCipher_AES"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  const TRefContainer c = RefParse(ReadFileBytes(folder.File("out")), 5, 32, 16);
  // Positions count from 0 in the accepted lists of the refusal messages below: cmGCM is the tenth
  // mode, hence 9, and kvPbkdf2 the sixth kind, hence 5.
  EXPECT_EQ(c.Number("mode", true), 9u);
  EXPECT_EQ(c.Number("tag length", true), 12u);
  EXPECT_EQ(c.Number("kdf", true), 5u);
  EXPECT_EQ(c.Number("iterations", false), 10000u);
  EXPECT_EQ(c.Field("iv").Bytes.size(), 12u);
  EXPECT_EQ(c.Number("filler", true), 0u);
  EXPECT_EQ(c.Field("seed").Bytes.size(), 20u);
  EXPECT_EQ(c.Number("flags", true), 0u);
  EXPECT_EQ(c.Field("name").Bytes, (TBytes{'i', 'n', '.', 't', 'x', 't'}));
  EXPECT_EQ(c.Number("size", false), 1000u);
  // No option above gives a time, and the field then holds all 64 bits set.
  EXPECT_EQ(c.Number("time", false), ~0ull);
  // The container stores a number derived from the full class name, so the short SHA256 must have
  // been resolved to THash_SHA256.
  EXPECT_EQ(c.Number("hash", true),
            static_cast<std::uint64_t>(MV_DEC_Identity(0x1259D82A, "THash_SHA256", false)));
}

TEST(KitEncrypt, OlderSubFormatsPasswordFromStandardInputAndProgress) {
  TTempFolder folder;
  folder.WriteFile("in.txt", "some text");
  const TRunResult run =
      Kit(folder, {"in.txt", "out", "-", "--version", "2", "--progress", "--compress", "No"},
          "line password\nignored\n");
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_NE(run.Err.find("Encode stream: Finished 9/9\n"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("Calc hash: Started 0/9\n"), std::string::npos) << run.Err;
  // The password "-" took the first input line without its line break; the second line plays no
  // part. No --hash was given, so the decryption has to be told SHA512.
  const TRefPlain back =
      RefDecrypt(ReadFileBytes(folder.File("out")), 2, "SHA512", "line password");
  EXPECT_EQ(std::string(back.Data.begin(), back.Data.end()), "some text");
}

// The kdf command's names choose the same kinds as the kv names.
TEST(KitEncrypt, KeyDerivationByEitherName) {
  TTempFolder folder;
  folder.WriteFile("in.txt", "x");
  for (const auto& [kv, kdf] : {std::pair{"kvKdf1", "kdf1"},
                                {"kvKdf2", "KDF2"},
                                {"kvKdf3", "KDF3"},
                                {"kvKdfx", "KDFx"},
                                {"kvPbkdf2", "PBKDF2"}}) {
    std::vector<std::string> infos;
    for (const char* name : {kv, kdf}) {
      std::vector<std::string> line = {"in.txt", name, "pw", "--kdf", name};
      if (std::string(kv) == "kvPbkdf2") line.insert(line.end(), {"--iterations", "3"});
      // A failed run has to end the test here, since infos[0] and infos[1] are read after the
      // loop.
      ASSERT_EQ(Kit(folder, line).ExitStatus, 0) << name;
      infos.push_back(RunProgram(MORVEX_KIT_PATH, {"info", folder.File(name)}).Out);
    }
    EXPECT_EQ(infos[0], infos[1]) << kdf;
    EXPECT_NE(infos[0].find("Key Derivation Algorithm: "), std::string::npos);
  }
}

TEST(KitEncrypt, RefusalsCarryTheirMessages) {
  TTempFolder folder;
  folder.WriteFile("in.txt", "x");
  const struct {
    std::vector<std::string> Arguments;
    std::string Message;
  } cases[] = {
      {{"in.txt", "out", "pw", "--mode", "cmXYZ"},
       "unknown mode cmXYZ (accepted: cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, cmCFS8, "
       "cmCFSx, cmECBx, cmGCM)"},
      {{"in.txt", "out", "pw", "--kdf", "MGF1"},
       "unknown kdf MGF1 (accepted: kvUnknown, kvKdf1, kvKdf2, kvKdf3, kvKdfx, kvPbkdf2, KDF1, "
       "KDF2, "
       "KDF3, KDFx, PBKDF2)"},
      {{"in.txt", "out", "pw", "--version", "6"}, "--version must be between 0 and 5"},
      {{"in.txt", "out", "pw", "--version", "1", "--hash", "SHA256"},
       "Hash not accepted in MV40 version"},
      {{"in.txt", "out", "pw", "--iv-size", "300"},
       "IV size 300 not possible: a container stores 0 to 255 bytes"},
      {{"in.txt", "out", "pw", "--archive", "{nonsense}"},
       "'{nonsense}' is not a valid GUID value"},
      {{"in.txt", "out", ""}, "An empty password is not allowed"},
  };
  for (const auto& c : cases) {
    const TRunResult run = Kit(folder, c.Arguments);
    EXPECT_EQ(run.Err, "ERROR: " + c.Message + "\n");
    EXPECT_EQ(run.ExitStatus, 1);
  }
  // Each case names out as its target, so one check covers all the refusals.
  EXPECT_FALSE(std::ifstream(folder.File("out")).good());
}

}  // namespace
