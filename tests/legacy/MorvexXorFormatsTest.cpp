/*
 * Checks five file versions that XOR a file with a sequence made from a counter, a numeric key or
 * a password. Versions puts their Encode and Decode functions behind one signature with the key
 * already bound, so that tests can loop over them, and Through runs such a function on bytes by
 * way of files. The results are compared with hand-worked bytes, with the sequence from
 * LegacySequence and with the expected progress reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "legacy/LegacyTestFiles.h"
#include "legacy/MorvexXorFormats.h"
#include "support/LegacyReference.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

using TFileOperation =
    std::function<void(const std::string&, const std::string&, const TMvProgressEvent&)>;

struct TVersion {
  const char* Name;
  TLegacyVersion Version;
  std::string Key;  // the key number as text for 2.1 and 2.2, the password for 3.x
  TFileOperation Encode, Decode;
};

std::vector<TVersion> Versions(const std::string& password, std::int32_t key21,
                               std::int32_t key22) {
  using namespace std::placeholders;
  // std::bind copies the key or password into each entry, so the operations outlive the arguments
  // of this call. The placeholders leave the two paths and the event to the caller.
  return {
      {"2.0", TLegacyVersion::V20, "", Morvex20_EncodeFile, Morvex20_DecodeFile},
      {"2.1", TLegacyVersion::V21, std::to_string(key21),
       std::bind(Morvex21_EncodeFile, _1, _2, key21, _3),
       std::bind(Morvex21_DecodeFile, _1, _2, key21, _3)},
      {"2.2", TLegacyVersion::V22, std::to_string(key22),
       std::bind(Morvex22_EncodeFile, _1, _2, key22, _3),
       std::bind(Morvex22_DecodeFile, _1, _2, key22, _3)},
      {"3.0", TLegacyVersion::V30, password, std::bind(Morvex30_EncodeFile, _1, _2, password, _3),
       std::bind(Morvex30_DecodeFile, _1, _2, password, _3)},
      {"3.2", TLegacyVersion::V32, password, std::bind(Morvex32_EncodeFile, _1, _2, password, _3),
       std::bind(Morvex32_DecodeFile, _1, _2, password, _3)},
  };
}

// Each call has a folder of its own, so the fixed names cannot clash between calls.
TBytes Through(const TFileOperation& operation, const TBytes& input,
               TProgressRecorder* progress = nullptr) {
  TTempFolder folder;
  WriteBytes(folder.File("in"), input);
  operation(folder.File("in"), folder.File("out"),
            progress ? progress->Event() : TMvProgressEvent());
  return ReadBytes(folder.File("out"));
}

TEST(MorvexXorFormats, WorkedFiles) {
  // XOR with zero changes nothing, so the output for zeros is the sequence itself.
  const TBytes zeros(300, 0);
  const TBytes v20 = Through(Morvex20_EncodeFile, zeros);
  ASSERT_EQ(v20.size(), 300u);
  for (std::size_t i = 0; i < v20.size(); ++i) ASSERT_EQ(v20[i], i % 256) << i;
  // Index 299 lies 43 past the wrap at 256, and 43 is 0x2B.
  EXPECT_EQ(v20.back(), 0x2B);

  using namespace std::placeholders;
  EXPECT_EQ(Through(std::bind(Morvex22_EncodeFile, _1, _2, 256, _3), zeros), v20);
  // The key is the first byte of the sequence, which counts up and wraps after 255.
  EXPECT_EQ(ToHex(Through(std::bind(Morvex21_EncodeFile, _1, _2, 254, _3), TBytes(3, 0))),
            "feff00");
  EXPECT_EQ(ToHex(Through(std::bind(Morvex30_EncodeFile, _1, _2, "abc", _3), TBytes(4, 0))),
            "61626361");
  // Unlike 3.0, this version does not use the password bytes as they are: 61 gives 62. The
  // sequence still starts again after three bytes.
  EXPECT_EQ(ToHex(Through(std::bind(Morvex32_DecodeFile, _1, _2, "abc", _3), TBytes(4, 0))),
            "62636362");
}

TEST(MorvexXorFormats, AgreeWithTheClosedFormAndReverseThemselves) {
  // The lengths lie around 256, where a byte counter wraps, and around 8192, the step in which
  // progress is reported.
  const std::size_t lengths[] = {0, 1, 255, 256, 257, 4097, 8191, 8192, 8193, 3 * 8192 + 5};
  std::uint32_t seed = 1;
  for (std::size_t length : lengths) {
    const TBytes data = RandomTestBytes(length, seed++);
    // 1 to 23 bytes, so the password is never empty; length 8192 gives 5.
    const TBytes pw = RandomTestBytes(1 + length % 23, seed++);
    const std::string password(pw.begin(), pw.end());
    // The key for 2.1 stays within 1 to 255, that for 2.2 within 1 to 256; length 255 gives 1 and
    // 256.
    for (const TVersion& v : Versions(password, 1 + static_cast<int>(length % 255),
                                      1 + static_cast<int>(length % 256))) {
      const TBytes expected = XorWithSequence(data, LegacySequence(v.Version, v.Key));
      ASSERT_EQ(Through(v.Encode, data), expected) << v.Name << " " << length;
      EXPECT_EQ(Through(v.Decode, expected), data) << v.Name << " " << length;
      // The same XOR applied twice restores the data, so encoding undoes itself too.
      EXPECT_EQ(Through(v.Encode, expected), data) << v.Name << " " << length;
    }
  }
}

TEST(MorvexXorFormats, ReportStreamProgressWithTheirTask) {
  using enum TMvProgressState;
  for (const TVersion& v : Versions("pw", 3, 4)) {
    TProgressRecorder encoding, decoding, empty;
    // 8193 bytes take two steps, 8192 and 1, hence two Processing reports.
    Through(v.Encode, TBytes(8193, 1), &encoding);
    EXPECT_EQ(encoding.Reports,
              (std::vector<TProgressReport>{{8193, 0, "Encode stream", Started},
                                            {8193, 8192, "Encode stream", Processing},
                                            {8193, 8193, "Encode stream", Processing},
                                            {8193, 8193, "Encode stream", Finished}}))
        << v.Name;
    Through(v.Decode, TBytes(5, 1), &decoding);
    EXPECT_EQ(decoding.Reports, (std::vector<TProgressReport>{{5, 0, "Decode stream", Started},
                                                              {5, 5, "Decode stream", Processing},
                                                              {5, 5, "Decode stream", Finished}}))
        << v.Name;
    // An empty file is processed without a single report.
    EXPECT_EQ(Through(v.Encode, {}, &empty), TBytes{}) << v.Name;
    EXPECT_TRUE(empty.Reports.empty()) << v.Name;
  }
}

TEST(MorvexXorFormats, AFileCanBeItsOwnOutput) {
  TTempFolder folder;
  // Longer than one step of 8192 bytes, so input is still left after the first one.
  const TBytes data = RandomTestBytes(10000, 3);
  WriteBytes(folder.File("f"), data);
  Morvex30_EncodeFile(folder.File("f"), folder.File("f"), "key", {});
  EXPECT_EQ(ReadBytes(folder.File("f")),
            XorWithSequence(data, LegacySequence(TLegacyVersion::V30, "key")));
  Morvex30_DecodeFile(folder.File("f"), folder.File("f"), "key", {});
  EXPECT_EQ(ReadBytes(folder.File("f")), data);
  // The file is the only entry, so neither run left a temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
