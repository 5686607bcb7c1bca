// The 5.1 container against a second implementation (mv5.py beside this file, built only on
// pycryptodome's AES block function and hashlib): both must write the same layout and read
// each other's files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"
#include "support/PythonOracle.h"
#include "support/TestSupport.h"

namespace {

// The interpreter path is fixed, so these tests need Python at this exact location, with
// pycryptodome available to it.
const std::string kPython = "/usr/bin/python3";
// The path climbs out of the vectors folder into its sibling. PrimitivesAgreeWithTheLibrary also
// takes the parent of this path to import the script as a module.
const std::string kScript = std::string(MORVEX_VECTORS_DIR) + "/../interop/mv5.py";
const std::string kPassword = "correct horse battery staple";
// Both programs must report this exact text, so a change of wording has to be made on both sides.
const std::string kHmacMismatch =
    "HMAC mismatch. The password is probably wrong or the file is corrupt.";

// A default container adds this much to its (possibly compressed) plaintext: 127 bytes of
// header with the name hidden, a 16-byte cipher MAC and a 64-byte HMAC.
constexpr std::size_t kOverhead = 207;
// The name length byte follows 31 bytes of identifier line, 1 flag byte and 16 bytes of archive
// format: 31 + 1 + 16 = 48.
constexpr std::size_t kNameLengthOffset = 48;

struct TSample {
  std::string Name;
  std::string Content;
  bool AutoCompresses;  // entropy below 7.5 bits per byte
};

std::string AsText(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Built once, on the first call, and handed out by reference afterwards. Other tests pick entries
// by position, [1] for tail.bin and [2] for text.txt, so new samples belong at the end.
// sixteen.dat counts as compressible although it is random: 16 bytes can reach at most 4 bits of
// entropy per byte, well below 7.5.
const std::vector<TSample>& Samples() {
  static const std::vector<TSample> samples = [] {
    std::string text;
    while (text.size() < 100000) text += "The quick brown fox jumps over the lazy dog, again. ";
    // The loop appends whole sentences of 52 characters and stops at 100048, so the surplus is cut
    // off here.
    text.resize(100000);
    return std::vector<TSample>{
        {"random.bin", AsText(RandomTestBytes(100000, 1)), false},
        {"tail.bin", AsText(RandomTestBytes(4099, 2)), false},  // ends in a partial block
        {"text.txt", text, true},
        {"empty.dat", "", true},
        {"one.dat", "x", true},
        {"sixteen.dat", AsText(RandomTestBytes(16, 3)), true},
    };
  }();
  return samples;
}

// Gives the compressed form whose length ExpectDefaultLayout relies on, so both implementations
// must compress to the same number of bytes as level 9 does here. Empty input does not stay empty:
// it becomes an 8-byte zlib stream, which makes that container 207 + 8 = 215 bytes long.
std::string Zlib9(const std::string& data) {
  // compress2 reads size as the room available and overwrites it with the length written, which is
  // why the buffer starts at the upper bound and is trimmed afterwards.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one.
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9),
      Z_OK);
  out.resize(size);
  return out;
}

// Whole seconds, with the fraction dropped. If stat fails, the zeroed structure yields 0 and the
// test is marked as failed.
std::int64_t ModificationTime(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

// Does no range check, so offset + count must lie inside bytes. ExpectDefaultLayout ensures this
// by asserting the container size before its first call.
std::string Hex(const std::string& bytes, std::size_t offset, std::size_t count) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return ToHex(TByteView(data + offset, count));
}

// Writes the lowest byte first: 4099 is 0x1003 and gives 0310000000000000. The cast to unsigned
// keeps the shift free of sign extension, and the -1 that stands for an absent size or time
// becomes sixteen f digits.
std::string LE64Hex(std::int64_t value) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
  return Hex(bytes, 0, 8);
}

// What a container should say about its source. The defaults describe one that reveals nothing: no
// name, and -1 for size and date.
struct TExpectedFields {
  bool Compressed = false;
  std::string Name;  // empty: hidden
  std::int64_t Size = -1;
  std::int64_t Date = -1;
};

// Every field of a container written with the defaults, at its offset.
void ExpectDefaultLayout(const std::string& container, const std::string& content,
                         const TExpectedFields& expected) {
  // The plaintext is needed for its length alone. The encrypted bytes are not compared here; the
  // decryption tests cover them.
  const std::string plaintext = expected.Compressed ? Zlib9(content) : content;
  // Must come first, since the fixed offsets below read without checks. A failed ASSERT leaves
  // this helper but not the calling test, which goes on with its next case.
  ASSERT_EQ(container.size(), kOverhead + expected.Name.size() + plaintext.size());
  // The identifier is 29 characters plus CR and LF, so the flags byte sits at offset 31.
  EXPECT_EQ(container.substr(0, 31), "[1.3.6.1.4.1.61947.2.2.1.4.5]\r\n");
  EXPECT_EQ(Hex(container, 31, 1), expected.Compressed ? "02" : "00") << "flags";
  EXPECT_EQ(Hex(container, 32, 16), std::string(32, '0')) << "archive format";
  // The length counts bytes, not characters: the name with an umlaut used below has 4 letters but
  // a length of 5. The cast keeps lengths above 127 from turning negative.
  EXPECT_EQ(static_cast<std::uint8_t>(container[kNameLengthOffset]), expected.Name.size());
  EXPECT_EQ(container.substr(kNameLengthOffset + 1, expected.Name.size()), expected.Name);
  // Everything after the name moves with its length. With a hidden name this is 49, with the
  // 5-byte name 54.
  const std::size_t at = kNameLengthOffset + 1 + expected.Name.size();
  EXPECT_EQ(Hex(container, at, 8), LE64Hex(expected.Size)) << "original size";
  EXPECT_EQ(Hex(container, at + 8, 8), LE64Hex(expected.Date)) << "original time";
  // AES identity, mode cmCTSx, SHA3-512 identity, IV length 16.
  EXPECT_EQ(Hex(container, at + 16, 10), "988b2d75006792c1a110");
  // Filler 0xFF, padding pmNone, seed length 32 after the IV; KDFx after the seed.
  EXPECT_EQ(Hex(container, at + 42, 3), "ff0020");
  // With a hidden name this is offset 49 + 77 = 126, the last of the 127 header bytes, so the
  // ciphertext starts right behind it.
  EXPECT_EQ(Hex(container, at + 77, 1), "04");
}

// Takes the arguments by value because the script path has to go in front of them, where Python
// expects it. The tests pass bare file names and read the results from the same folder.
TRunResult RunScript(const TTempFolder& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kScript);
  return RunProgram(kPython, arguments, "", folder.Path());
}

TRunResult RunMorvex(const TTempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(MORVEX_CLI_PATH, arguments, "", folder.Path());
}

// The size test has to come first: with a text shorter than end, the unsigned subtraction would
// wrap around.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Both programs print this on standard output, with an empty line after it, so the tests look for
// it in Out and not in Err.
std::string ErrorLine(const std::string& message) { return "ERROR: " + message + "\n\n"; }

// The three lines the script prints after decrypting. Compressed plays no part, so callers may
// leave it at any value. Hidden metadata reads as an empty name and -1 twice.
std::string MetadataLines(const TExpectedFields& fields) {
  return "name=" + fields.Name + "\nsize=" + std::to_string(fields.Size) +
         "\ndate=" + std::to_string(fields.Date) + "\n";
}

// The script's cmCTSx (with its CFS8 tail and MAC), KDFx and HMAC against the library's own,
// through morvex-kit: a container disagreement can then be pinned on the layout.
TEST(InteropScript, PrimitivesAgreeWithTheLibrary) {
  const std::string key = ToHex(RandomTestBytes(32, 10));
  std::string kit;
  // The loops extend one Python program and the kit's collected output side by side, so both must
  // add their cases in the same order. The program runs once at the end, which saves an
  // interpreter start for each case.
  std::string python = "import sys, hmac, hashlib\nsys.path.insert(0, '" +
                       std::filesystem::path(kScript).parent_path().string() +
                       "')\nimport mv5\nkey = bytes.fromhex('" + key + "')\n";
  for (const std::string iv : {"", "000102030405060708090a0b0c0d0e0f", "a1a2a3a4a5"}) {
    // The lengths lie around the 16-byte block: nothing, less than a block, exactly one, one byte
    // more, and several blocks with a tail. With three vectors this makes 21 cases of two lines
    // each.
    for (const std::size_t length : {0, 1, 15, 16, 17, 33, 100}) {
      const std::string data = ToHex(RandomTestBytes(length, static_cast<std::uint32_t>(length)));
      std::vector<std::string> arguments = {"cipher", "TCipher_AES", "encode", "--key",
                                            key,      "--filler",    "5a",     "--mode",
                                            "cmCTSx", "--in",        data};
      // An empty vector is expressed by leaving the option out, while the Python side receives
      // zero bytes.
      if (!iv.empty()) arguments.insert(arguments.end(), {"--iv", iv});
      kit += RunProgram(MORVEX_KIT_PATH, arguments).Out;
      python += "c = mv5.CTSx(key, bytes.fromhex('" + iv +
                "'), 0x5a)\nprint(c.encrypt(bytes.fromhex('" + data +
                "')).hex())\nprint('mac=' + c.mac().hex())\n";
    }
  }
  for (const std::string& seed :
       std::vector<std::string>{"", "0102", ToHex(RandomTestBytes(32, 11))}) {
    kit += RunProgram(MORVEX_KIT_PATH, {"kdf", "KDFx", "THash_SHA3_512", "--size", "32", "--seed",
                                        seed, "--index", "1", "--in", "70c3a47373"})
               .Out;
    python +=
        "print(mv5.kdfx(bytes.fromhex('70c3a47373'), bytes.fromhex('" + seed + "'), 32).hex())\n";
  }
  kit += RunProgram(MORVEX_KIT_PATH, {"hmac", "THash_SHA3_512", "--key", key, "--in", "4142"}).Out;
  // b'AB' is the same input as the hex 4142 given to the kit.
  python += "print(hmac.new(key, b'AB', hashlib.sha3_512).hexdigest())\n";
  EXPECT_EQ(kit, RunPython(python));
}

TEST(InteropScript, WritesTheDefaultLayout) {
  TTempFolder folder;
  for (const TSample& sample : Samples()) {
    SCOPED_TRACE(sample.Name);
    const std::string in = folder.WriteFile(sample.Name, sample.Content);
    const std::int64_t size = static_cast<std::int64_t>(sample.Content.size());
    struct TCase {
      std::vector<std::string> Options;
      TExpectedFields Fields;
    };
    // Without options the script must choose compression by itself, so the first case expects what
    // the entropy rule gives for the sample. The other cases force the choice whatever the
    // content.
    const TCase cases[] = {
        {{}, {sample.AutoCompresses, "", -1, -1}},
        {{"--compress", "yes"}, {true, "", -1, -1}},
        {{"--compress", "no"}, {false, "", -1, -1}},
        {{"--compress", "no", "--expose-name", "n\xC3\xA4me", "--size", "--date"},
         {false, "n\xC3\xA4me", size, ModificationTime(in)}},
    };
    for (const TCase& c : cases) {
      std::vector<std::string> arguments = {"encrypt", sample.Name, "out.mv5", kPassword};
      arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
      const TRunResult run = RunScript(folder, arguments);
      // Stops the test on failure, because out.mv5 from the previous case would still be there and
      // would be checked in its place.
      ASSERT_EQ(run.ExitStatus, 0) << run.Out << run.Err;
      ExpectDefaultLayout(ReadFileText(folder.File("out.mv5")), sample.Content, c.Fields);
    }
  }
}

TEST(InteropScript, RoundTripsEverySampleAndOption) {
  TTempFolder folder;
  for (const TSample& sample : Samples()) {
    folder.WriteFile(sample.Name, sample.Content);
    for (const std::string compress : {"yes", "no", "auto"}) {
      SCOPED_TRACE(sample.Name + " --compress " + compress);
      ASSERT_EQ(RunScript(folder, {"encrypt", sample.Name, "out.mv5", kPassword, "--compress",
                                   compress, "--expose-name", sample.Name, "--size"})
                    .ExitStatus,
                0);
      const TRunResult run = RunScript(folder, {"decrypt", "out.mv5", "back", kPassword});
      // The date stays -1 because --date was not passed above. The size is that of the original,
      // whether or not the content was compressed.
      EXPECT_EQ(run.Out, MetadataLines({false, sample.Name,
                                        static_cast<std::int64_t>(sample.Content.size()), -1}));
      EXPECT_EQ(run.ExitStatus, 0) << run.Err;
      EXPECT_EQ(ReadFileText(folder.File("back")), sample.Content);
    }
  }
}

// Uses the sample that is not compressed, so the container has 207 + 4099 = 4306 bytes and the
// offsets below hit the intended parts.
TEST(InteropScript, WrongPasswordOrAnyFlippedByteIsAnHmacMismatch) {
  TTempFolder folder;
  folder.WriteFile("plain.txt", Samples()[1].Content);
  ASSERT_EQ(RunScript(folder, {"encrypt", "plain.txt", "out.mv5", kPassword}).ExitStatus, 0);
  TRunResult run = RunScript(folder, {"decrypt", "out.mv5", "back", "wrong"});
  EXPECT_EQ(run.Out, ErrorLine(kHmacMismatch));
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.File("back")));

  // The IV covers 75 to 90, the seed 94 to 125 and the ciphertext 127 to 4225. The cipher MAC
  // follows up to 4241 and the HMAC fills the last 64 bytes, so size - 70 falls into the MAC.
  const std::string container = ReadFileText(folder.File("out.mv5"));
  // IV, seed, ciphertext, cipher MAC and HMAC.
  for (const std::size_t offset :
       {80UL, 100UL, 200UL, container.size() - 70, container.size() - 1}) {
    SCOPED_TRACE(offset);
    std::string damaged = container;
    // XOR with 1 changes the byte whatever its value, which overwriting it with a constant would
    // not guarantee.
    damaged[offset] = static_cast<char>(damaged[offset] ^ 0x01);
    folder.WriteFile("damaged.mv5", damaged);
    run = RunScript(folder, {"decrypt", "damaged.mv5", "back", kPassword});
    EXPECT_EQ(run.Out, ErrorLine(kHmacMismatch));
    EXPECT_EQ(run.ExitStatus, 1);
  }
}

TEST(InteropMorvex, ScriptDecryptsWhatMorvexEncrypts) {
  TTempFolder folder;
  for (const TSample& sample : Samples()) {
    const std::string in = folder.WriteFile(sample.Name, sample.Content);
    for (const bool withMetadata : {false, true}) {
      SCOPED_TRACE(sample.Name + (withMetadata ? " MV50_EnCrypt+" : " MV50_EnCrypt"));
      const TRunResult encrypted = RunMorvex(
          folder,
          {withMetadata ? "MV50_EnCrypt+" : "MV50_EnCrypt", sample.Name, "out.mv5", kPassword});
      ASSERT_EQ(encrypted.ExitStatus, 0) << encrypted.Out;
      TExpectedFields fields{sample.AutoCompresses, "", -1, -1};
      if (withMetadata)
        fields = {sample.AutoCompresses, sample.Name,
                  static_cast<std::int64_t>(sample.Content.size()), ModificationTime(in)};
      // Morvex's file must pass the same layout check as the script's own, before the script is
      // asked to read it.
      ExpectDefaultLayout(ReadFileText(folder.File("out.mv5")), sample.Content, fields);

      const TRunResult decrypted = RunScript(folder, {"decrypt", "out.mv5", "back", kPassword});
      EXPECT_EQ(decrypted.Out, MetadataLines(fields));
      EXPECT_EQ(decrypted.ExitStatus, 0) << decrypted.Err;
      EXPECT_EQ(ReadFileText(folder.File("back")), sample.Content);
    }
  }
}

// Vectors shorter than a block (padded with the filler, or replaced by the encrypted filler
// block when empty) and other seed lengths, written through morvex-kit's parameter block.
TEST(InteropMorvex, ScriptDecryptsOtherVectorAndSeedLengths) {
  TTempFolder folder;
  const TSample& sample = Samples()[1];
  folder.WriteFile(sample.Name, sample.Content);
  for (const std::string ivSize : {"0", "5"}) {
    for (const std::string seedSize : {"0", "7"}) {
      SCOPED_TRACE("IV " + ivSize + ", seed " + seedSize);
      const TRunResult encrypted =
          RunProgram(MORVEX_KIT_PATH,
                     {"encrypt", sample.Name, "out.mv5", kPassword, "--iv-size", ivSize, "--filler",
                      "5a", "--seed-size", seedSize, "--compress", "No"},
                     "", folder.Path());
      ASSERT_EQ(encrypted.ExitStatus, 0) << encrypted.Out << encrypted.Err;
      const TRunResult decrypted = RunScript(folder, {"decrypt", "out.mv5", "back", kPassword});
      EXPECT_EQ(decrypted.ExitStatus, 0) << decrypted.Out << decrypted.Err;
      EXPECT_EQ(ReadFileText(folder.File("back")), sample.Content);
    }
  }
}

TEST(InteropMorvex, MorvexDecryptsWhatTheScriptEncrypts) {
  TTempFolder folder;
  for (const TSample& sample : Samples()) {
    folder.WriteFile(sample.Name, sample.Content);
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--compress", "yes"},
        {"--compress", "no", "--expose-name", sample.Name, "--size", "--date"},
    };
    for (const std::vector<std::string>& options : optionSets) {
      std::vector<std::string> arguments = {"encrypt", sample.Name, "out.mv5", kPassword};
      arguments.insert(arguments.end(), options.begin(), options.end());
      SCOPED_TRACE(sample.Name + " " + ::testing::PrintToString(options));
      ASSERT_EQ(RunScript(folder, arguments).ExitStatus, 0);
      // The option sets of one sample all decrypt to the same content, so a leftover from the
      // previous round would hide a run that wrote nothing.
      std::filesystem::remove(folder.File("back"));
      const TRunResult run = RunMorvex(folder, {"MV50_DeCrypt", "out.mv5", "back", kPassword});
      EXPECT_EQ(run.ExitStatus, 0) << run.Out;
      EXPECT_EQ(ReadFileText(folder.File("back")), sample.Content);
    }
  }
}

// Each side gets the other's container, so the HMAC check is exercised on foreign files. The text
// sample is compressed by default, unlike the one in the script's own mismatch test.
TEST(InteropMorvex, WrongPasswordIsAnHmacMismatchOnBothSides) {
  TTempFolder folder;
  folder.WriteFile("plain.txt", Samples()[2].Content);
  ASSERT_EQ(RunMorvex(folder, {"MV50_EnCrypt", "plain.txt", "morvex.mv5", kPassword}).ExitStatus,
            0);
  ASSERT_EQ(RunScript(folder, {"encrypt", "plain.txt", "script.mv5", kPassword}).ExitStatus, 0);

  const TRunResult script = RunScript(folder, {"decrypt", "morvex.mv5", "back", "wrong"});
  EXPECT_EQ(script.Out, ErrorLine(kHmacMismatch));
  EXPECT_EQ(script.ExitStatus, 1);
  const TRunResult morvex = RunMorvex(folder, {"MV50_DeCrypt", "script.mv5", "back", "wrong"});
  // Morvex may print other text before the error, so only the end of its output is compared,
  // whereas the script's output must match in full.
  EXPECT_TRUE(EndsWith(morvex.Out, ErrorLine(kHmacMismatch))) << morvex.Out;
  EXPECT_EQ(morvex.ExitStatus, 1);
  // Both failed runs were given the same target name, so this one check covers the two of them.
  EXPECT_FALSE(std::filesystem::exists(folder.File("back")));
}

}  // namespace
