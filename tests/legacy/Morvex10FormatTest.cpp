/*
 * Checks the Morvex 1.0 encoder and decoder through real files. An encoded file is a five-byte
 * signature, one group of three bytes per plaintext byte and a three-byte trailer; a group holds
 * the mark 0x24, a code from a table that shifts by one with each group, and a payload. Worked
 * bytes fix this layout, and the closed forms of the test support then check longer and random
 * data. Progress reports are captured with TProgressRecorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/LegacyTestFiles.h"
#include "legacy/Morvex10Format.h"
#include "support/LegacyReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

TBytes Bytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

// The plaintext and the result live in a folder of this call, so no call sees another's files.
// Without a recorder an empty event is passed.
TBytes EncodeThroughFiles(const TBytes& plain, bool upper, TProgressRecorder* progress = nullptr) {
  TTempFolder folder;
  WriteBytes(folder.File("plain"), plain);
  Morvex10_EncodeFile(folder.File("plain"), folder.File("enc"), upper,
                      progress ? progress->Event() : TMvProgressEvent());
  return ReadBytes(folder.File("enc"));
}

TBytes DecodeThroughFiles(const TBytes& file, TProgressRecorder* progress = nullptr) {
  TTempFolder folder;
  WriteBytes(folder.File("enc"), file);
  Morvex10_DecodeFile(folder.File("enc"), folder.File("plain"),
                      progress ? progress->Event() : TMvProgressEvent());
  return ReadBytes(folder.File("plain"));
}

TEST(Morvex10Format, WorkedGroups) {
  const std::string frameHead = "4d56580101", trailer = "010101";
  // A capital letter adds its place in the alphabet to the code and has payload 0x10: Z in group 0
  // gives 0xC8 + 25 = 0xE1. The other characters take the code of A in that group and travel as
  // the payload, so the blank in group 1 is c9 20. With Upper the a becomes A, which decoding
  // cannot undo.
  const struct {
    std::string Plain;
    bool Upper;
    std::string Groups;   // hex between signature and trailer
    std::string Decoded;  // what the file decodes to
  } cases[] = {
      {"", false, "", ""},
      {"AAA", false, "24c81024c91024ca10", "AAA"},
      {"a1", false, "24c86124c931", "a1"},
      {"a1", true, "24c81024c931", "A1"},
      {"Z ~", false, "24e11024c92024ca7e", "Z ~"},
  };
  for (const auto& c : cases) {
    const TBytes file = EncodeThroughFiles(Bytes(c.Plain), c.Upper);
    EXPECT_EQ(ToHex(file), frameHead + c.Groups + trailer) << c.Plain;
    EXPECT_EQ(DecodeThroughFiles(file), Bytes(c.Decoded)) << c.Plain;
  }
  // The table has period 26: the 27th capital A takes the code of the first again.
  const TBytes a27 = EncodeThroughFiles(TBytes(27, 'A'), false);
  // Five signature bytes and 25 groups are skipped, leaving groups 26 and 27.
  EXPECT_EQ(ToHex(TByteView(a27).subspan(5 + 25 * 3, 6)), "24e11024c810");
}

TEST(Morvex10Format, DecodingSkipsGroupsItDoesNotKnowWhileTheTableTurnsOn) {
  // Payload 0x10 means a letter read from the table. In the last row 0xC9 is a letter's code, yet
  // payload 0xFF makes the payload itself the output.
  const struct {
    std::string Groups, Plain;  // hex, groups separated by blanks
  } cases[] = {
      {"24c810 000000 24ca10", "4141"},         // the counter runs over the unknown group
      {"24c810 25c810 24c710 24cb10", "4141"},  // wrong mark, code below the table
      {"24e210 24e241", "1041"},                // the spare code carries its payload
      {"24c9ff 24e310", "ff"},                  // a code above the table yields nothing
  };
  for (const auto& c : cases) {
    std::string groups = c.Groups;
    std::erase(groups, ' ');
    const TBytes file = FromHex("4d56580101" + groups + "010101");
    EXPECT_EQ(ToHex(DecodeThroughFiles(file)), c.Plain) << c.Groups;
  }
}

// Lengths around both chunk sizes: 4096 plaintext bytes per encoding chunk, 4096 groups
// (the trailer counted among them) per decoding chunk.
TEST(Morvex10Format, AgreesWithTheClosedFormAcrossChunks) {
  // 25 to 27 surround the table period. 4095 bytes plus the trailer fill one decoding chunk
  // exactly; 4096 bytes push the trailer into a second.
  const std::size_t lengths[] = {1,    2,    25,   26,   27,   1000,  4095,
                                 4096, 4097, 8191, 8192, 8193, 12288, 12289};
  std::uint32_t seed = 1;
  for (std::size_t length : lengths) {
    const TBytes plain = RandomPrintable(length, seed++);
    for (bool upper : {false, true}) {
      const TBytes file = EncodeThroughFiles(plain, upper);
      ASSERT_EQ(file, Mv10Encoded(plain, upper)) << length << " " << upper;
      // Compared with the closed form because Upper loses the case; the plaintext itself is
      // checked after the loop.
      EXPECT_EQ(DecodeThroughFiles(file), Mv10Decoded(file)) << length;
    }
    EXPECT_EQ(DecodeThroughFiles(Mv10Encoded(plain, false)), plain);
  }
}

TEST(Morvex10Format, DecodesArbitraryGroupsLikeTheClosedForm) {
  // Groups drawn so that all three kinds occur: letters, other known codes, unknown ones.
  for (std::size_t groups : {4095u, 4096u, 4097u, 9000u}) {
    TBytes file = {'M', 'V', 'X', 1, 1};
    const TBytes noise = RandomTestBytes(groups * 3, static_cast<std::uint32_t>(groups));
    for (std::size_t g = 0; g < groups; ++g) {
      const std::uint8_t* r = &noise[g * 3];
      // Noise from 230 up stays as a wrong mark, since none of it equals 0x24.
      file.push_back(r[0] < 230 ? 0x24 : r[0]);
      // Gives 0xC6 to 0xE3: two codes below the table, its 26 letters, the spare 0xE2 and one
      // above.
      file.push_back(static_cast<std::uint8_t>(0xC6 + r[1] % 30));
      file.push_back(r[2] < 128 ? 0x10 : r[2]);
    }
    file.insert(file.end(), {1, 1, 1});
    EXPECT_EQ(DecodeThroughFiles(file), Mv10Decoded(file)) << groups;
  }
}

TEST(Morvex10Format, ReportsEachChunkBeforeReadingIt) {
  using enum TMvProgressState;
  TProgressRecorder encoding;
  const TBytes file = EncodeThroughFiles(RandomPrintable(4097, 5), false, &encoding);
  EXPECT_EQ(encoding.Reports, (std::vector<TProgressReport>{
                                  {4097, 0, "Morvex 1.0 encoding", Started},
                                  {4097, 0, "Morvex 1.0 encoding", Processing},
                                  {4097, 4096, "Morvex 1.0 encoding", Processing},
                                  {4097, 4097, "Morvex 1.0 encoding", Finished},
                              }));
  const auto size = static_cast<std::int64_t>(file.size());
  TProgressRecorder decoding;
  DecodeThroughFiles(file, &decoding);
  // The file has 5 + 4097 * 3 + 3 = 12299 bytes. The first chunk takes 4096 groups, 12288 bytes,
  // and the second the last group and the trailer.
  EXPECT_EQ(decoding.Reports, (std::vector<TProgressReport>{
                                  {size, 0, "Morvex 1.0 decoding", Started},
                                  {size, 5, "Morvex 1.0 decoding", Processing},
                                  {size, 5 + 12288, "Morvex 1.0 decoding", Processing},
                                  {size, size, "Morvex 1.0 decoding", Finished},
                              }));
  TProgressRecorder empty;
  EncodeThroughFiles({}, false, &empty);
  // Empty input has no chunk to read, so no Processing report comes between the two.
  EXPECT_EQ(empty.Reports, (std::vector<TProgressReport>{{0, 0, "Morvex 1.0 encoding", Started},
                                                         {0, 0, "Morvex 1.0 encoding", Finished}}));
}

}  // namespace
