// morvex-kit hash, hmac, kdf and random, run as a script would run them.

#include <gtest/gtest.h>

#include "dec/core/DECRandom.h"
#include "dec/hash/DECHash.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

// The input is passed on standard input. Tests that use --in leave it empty.
TRunResult Kit(const std::vector<std::string>& arguments, const std::string& input = "") {
  return RunProgram(MORVEX_KIT_PATH, arguments, input);
}

// Compares the whole output, newline included, and requires an empty error stream, so a stray
// warning fails the test too.
void ExpectOutput(const TRunResult& run, const std::string& out) {
  EXPECT_EQ(run.Out, out);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.ExitStatus, 0);
}

// A refused command must print nothing on standard output, so that a script cannot take partial
// output for a result.
void ExpectError(const TRunResult& run, const std::string& message) {
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "ERROR: " + message + "\n");
  EXPECT_EQ(run.ExitStatus, 1);
}

TEST(KitHash, DigestsOfTheInput) {
  const std::string abc256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n";
  // Three spellings of a class name are covered below: in full, in lower case without the prefix,
  // and in upper case without it. The hex 616263 is "abc" again, so input from the option and from
  // standard input must give one digest.
  ExpectOutput(Kit({"hash", "THash_SHA256"}, "abc"), abc256);
  ExpectOutput(Kit({"hash", "sha256", "--in", "616263"}), abc256);
  ExpectOutput(Kit({"hash", "SHA0"}, "abc"), "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880\n");
  ExpectOutput(Kit({"hash", "SHA1", "--raw"}, ""),
               AsRaw(FromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709")));
  // A padding byte of its own changes the digest exactly as the library computes it.
  THash_SHA512 sha;
  sha.SetPaddingByte(0x01);
  ExpectOutput(Kit({"hash", "SHA512", "--padding-byte", "01"}, "abc"),
               ToHex(sha.CalcBytes(TBytes{'a', 'b', 'c'})) + "\n");
}

TEST(KitHash, ClassParameters) {
  ExpectOutput(Kit({"hash", "Tiger"}, "abc"), "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93\n");
  // Rounds and sizes follow each class's own rules: Tiger clamps to 3..32.
  const TRunResult four = Kit({"hash", "Tiger", "--rounds", "4"}, "abc");
  EXPECT_EQ(four.ExitStatus, 0);
  EXPECT_NE(four.Out, Kit({"hash", "Tiger"}, "abc").Out);
  // Two rounds are raised to the minimum of 3. That this equals the output without --rounds shows
  // that 3 is also the default.
  EXPECT_EQ(Kit({"hash", "Tiger", "--rounds", "2"}, "abc").Out, Kit({"hash", "Tiger"}, "abc").Out);
  const std::string full = Kit({"hash", "Sapphire"}, "abc").Out;
  // 64 bytes in hex plus a newline. A smaller size cuts the same digest short, so 20 bytes are its
  // first 40 digits.
  ASSERT_EQ(full.size(), 129u);
  ExpectOutput(Kit({"hash", "Sapphire", "--size", "20"}, "abc"), full.substr(0, 40) + "\n");
  // SHAKE128("abc") with 32 bytes of output, FIPS 202 example value.
  ExpectOutput(Kit({"hash", "Shake128", "--size", "32"}, "abc"),
               "5881092dd818bf5cf8a3ddb793fbcba74097d5c526a6d35f97b83351940f2cc8\n");
  ExpectError(Kit({"hash", "Shake256", "--size", "65536"}, "abc"),
              "--size of a SHAKE class is at most 65535");
}

// An option the class cannot honour is an error rather than being ignored, since the caller would
// otherwise get a digest for other settings than requested. The messages give the full class name
// even where the short one was typed.
TEST(KitHash, RefusesParametersTheClassLacks) {
  ExpectError(Kit({"hash", "SHA256", "--rounds", "4"}, "x"), "THash_SHA256 has no rounds");
  ExpectError(Kit({"hash", "SHA256", "--size", "20"}, "x"), "THash_SHA256 has no selectable size");
  ExpectError(Kit({"hash", "SHA1", "--final-bits", "3"}, "x"), "THash_SHA1 takes no final bits");
  ExpectError(Kit({"hash", "SHA1", "--padding-byte", "1FF"}, "x"), "invalid padding byte: 1FF");
  ExpectError(Kit({"hash", "THash_Nope"}, "x"),
              "Class THash_Nope is not registered" + KitAcceptedClasses("hashes"));
}

TEST(KitHmac, Rfc4231AndMissingKey) {
  // The key is "Jefe" in hex.
  ExpectOutput(Kit({"hmac", "SHA256", "--key", "4a656665"}, "what do ya want for nothing?"),
               "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843\n");
  ExpectError(Kit({"hmac", "SHA256"}, "x"), "hmac needs --key HEX");
}

// Read in pieces, the input still gives the digest and HMAC of all of it, and the final
// partial byte is its very last byte.
TEST(KitHash, InputReadInPiecesGivesTheDigestOfAllOfIt) {
  // An odd length leaves a short last piece for any even piece size. With 3 final bits the hashed
  // message is 200000 whole bytes and 3 bits, so applying the setting to an earlier piece would
  // change the digest.
  const TBytes data = RandomTestBytes(200001, 7);
  const std::string text(data.begin(), data.end());
  THash_SHA3_256 sha3;
  sha3.SetFinalByteLength(3);
  ExpectOutput(Kit({"hash", "THash_SHA3_256", "--final-bits", "3"}, text),
               ToHex(sha3.CalcBytes(data)) + "\n");
  ExpectOutput(
      Kit({"hmac", "SHA256", "--key", "0102"}, text),
      ToHex(TDECHashAuthentication::HMAC(&THash_SHA256::ClassDesc, TBytes{1, 2}, data)) + "\n");
}

TEST(KitKdf, EachFunctionWithItsOptions) {
  // The seed is "salt" in hex. This is a published PBKDF2 answer, while the cases below are
  // compared with direct library calls.
  ExpectOutput(
      Kit({"kdf", "PBKDF2", "SHA1", "--size", "20", "--seed", "73616c74", "--iterations", "2"},
          "password"),
      "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957\n");
  using Auth = TDECHashAuthentication;
  const TDECHashClass sha = &THash_SHA256::ClassDesc;
  // These must match the command lines: "key" is what the loop sends on standard input, and the
  // seed is 010203. Cases without --seed pass an empty one.
  const TBytes data{'k', 'e', 'y'}, seed{1, 2, 3};
  // SHA-256 yields 32 bytes at a time, so sizes 33 and 40 need a second digest and 70 needs a
  // third (32 + 32 + 6). The sizes 3, 5 and 9 cut the first one short.
  const struct {
    std::vector<std::string> arguments;
    TBytes expected;
  } cases[] = {
      {{"kdf", "KDF1", "SHA256", "--size", "40", "--seed", "010203"},
       Auth::KDF1(sha, data, seed, 40)},
      {{"kdf", "kdf2", "SHA256", "--size", "33", "--seed", "010203"},
       Auth::KDF2(sha, data, seed, 33)},
      {{"kdf", "KDF3", "SHA256", "--size", "5"}, Auth::KDF3(sha, data, {}, 5)},
      {{"kdf", "KDFx", "SHA256", "--size", "9", "--seed", "010203", "--index", "7"},
       Auth::KDFx(sha, data, seed, 9, 7)},
      {{"kdf", "MGF1", "SHA256", "--size", "70"}, Auth::MGF1(sha, data, 70)},
      {{"kdf", "MGFx", "SHA256", "--size", "3", "--index", "1"}, Auth::MGFx(sha, data, 3, 1)},
  };
  for (const auto& c : cases) ExpectOutput(Kit(c.arguments, "key"), ToHex(c.expected) + "\n");
  // Options that belong to another function are refused by name, and required ones have no silent
  // default.
  ExpectError(Kit({"kdf", "MGF1", "SHA256", "--size", "4", "--seed", "00"}, "x"),
              "--seed does not apply to MGF1");
  ExpectError(Kit({"kdf", "KDF1", "SHA256", "--size", "4", "--index", "1"}, "x"),
              "--index does not apply to KDF1");
  ExpectError(Kit({"kdf", "PBKDF2", "SHA256", "--size", "4"}, "x"), "PBKDF2 needs --iterations N");
  ExpectError(Kit({"kdf", "KDF1", "SHA256"}, "x"), "kdf needs --size N");
  ExpectError(Kit({"kdf", "KDFx", "SHA256", "--size", "4"}, ""),
              "Size of data and sees may not both be zero");
}

TEST(KitRandom, SeededOutputIsTheGenerators) {
  const TBytes seed{0xde, 0xad};
  // Seeds the generator of the test process, and the next line must draw from it at once: another
  // draw in between would shift the expected bytes away from those of the freshly seeded kit.
  RandomSeed(seed.data(), 2);
  const std::string expected = ToHex(RandomBytes(24)) + "\n";
  ExpectOutput(Kit({"random", "24", "--seed", "dead"}), expected);
  // Zero bytes is a valid request and gives an empty line.
  ExpectOutput(Kit({"random", "0"}), "\n");
  const TRunResult a = Kit({"random", "16"}), b = Kit({"random", "16"});
  // 16 bytes are 32 digits plus a newline. The two unseeded runs are separate processes, so equal
  // output would mean that they start from the same state.
  EXPECT_EQ(a.Out.size(), 33u);
  EXPECT_NE(a.Out, b.Out);
  ExpectError(Kit({"random", "-1"}), "invalid byte count: -1");
}

}  // namespace
