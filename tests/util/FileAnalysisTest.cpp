/*
 * Checks the file helpers: detection of compressed types by name, entropy with its progress
 * reports, size formatting, and the archive format identifiers. The entropy tests write small
 * files of known distribution through TempFile and remove them afterwards. The locale test changes
 * a setting of the whole process and puts it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>

#include "platform/Exceptions.h"
#include "support/Raised.h"
#include "util/MorvexFileAnalysis.h"
#include "util/MorvexSevenZipUtils.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps test programs running at the same time from sharing a file; the caller
// removes the file.
std::string TempFile(const std::string& name, const std::string& content) {
  const fs::path path =
      fs::temp_directory_path() / ("morvex_fa_" + std::to_string(::getpid()) + name);
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

TEST(FileAnalysis, CompressedFileTypes) {
  // Only the last extension of the last path part decides, in either case: "dir.zip/notes.txt" is
  // judged by txt and "/a.b/c" has none. A name that is nothing but an extension, such as ".7z",
  // still counts.
  const std::pair<const char*, bool> cases[] = {{"photo.JPG", true},
                                                {"archive.tar.gz", true},
                                                {"dir.zip/notes.txt", false},
                                                {"notes.txt", false},
                                                {"noextension", false},
                                                {"/a.b/c", false},
                                                {"book.Azw3", true},
                                                {".7z", true},
                                                {"x.pkpass", true}};
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(IsCompressedFileType(name), expected) << name;
}

TEST(FileAnalysis, ShannonEntropyAndItsChunkProgress) {
  std::string all;
  for (int v = 0; v < 256; ++v) all += static_cast<char>(v);
  struct Case {
    std::string content;
    long double entropy;
  };
  // Entropy is in bits per byte: 256 equally frequent values give 8, two give 1, and a single
  // repeated value or an empty file gives 0.
  for (const Case& c :
       {Case{"", 0}, Case{std::string(777, 'q'), 0}, Case{all, 8}, Case{"abab", 1}}) {
    const std::string file = TempFile("e", c.content);
    EXPECT_NEAR(static_cast<double>(ShannonEntropy(file, {})), static_cast<double>(c.entropy),
                1e-12);
    fs::remove(file);
  }
  // 5000 bytes take two chunks of 4096, the second one partly filled, so positions count chunks
  // and not bytes.
  const std::string file = TempFile("p", std::string(5000, 'z'));
  std::vector<std::tuple<std::int64_t, std::int64_t, TMvProgressState>> reports;
  ShannonEntropy(file, [&](std::int64_t size, std::int64_t pos, const std::string& task,
                           TMvProgressState state) {
    EXPECT_EQ(task, "Calc shannon entropy");
    reports.emplace_back(size, pos, state);
  });
  fs::remove(file);
  const std::vector<std::tuple<std::int64_t, std::int64_t, TMvProgressState>> expected{
      {2, 0, TMvProgressState::Started},
      {2, 1, TMvProgressState::Processing},
      {2, 2, TMvProgressState::Processing},
      {2, 2, TMvProgressState::Finished}};
  EXPECT_EQ(reports, expected);
  // Past the first MiB the chunks still report one by one, and every byte counts.
  std::string quarters(1048576 + 8192 + 4, 0);
  // The length is a multiple of four, so the four values are equally frequent and the entropy is
  // exactly 2 bits; a lost chunk tail or a miscount would show.
  for (std::size_t i = 0; i < quarters.size(); ++i) quarters[i] = static_cast<char>(i % 4);
  const std::string big = TempFile("b", quarters);
  std::vector<std::int64_t> positions;
  const long double entropy = ShannonEntropy(
      big, [&](std::int64_t, std::int64_t pos, const std::string&, TMvProgressState state) {
        // The started and finished reports are left out, as they would repeat or precede the chunk
        // positions.
        if (state == TMvProgressState::Processing) positions.push_back(pos);
      });
  fs::remove(big);
  EXPECT_NEAR(static_cast<double>(entropy), 2.0, 1e-12);
  // 1048576 bytes are 256 chunks, 8192 are two more, and the last 4 bytes need one of their own:
  // 259. The assertion stops the test here if the count is wrong.
  ASSERT_EQ(positions.size(), 259u);
  for (std::size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(positions[i], static_cast<std::int64_t>(i + 1));
  EXPECT_THROW(ShannonEntropy("/no/such/file", {}), Exception);
}

TEST(FileAnalysis, FormatByteSize) {
  // The unit changes only above 1024, so 1024 stays in bytes while 1025 becomes 1 KiB. One decimal
  // is kept and a zero one dropped: 1126 / 1024 = 1.0996 gives 1.1. The largest value rounds up to
  // 8 EiB, and negative sizes stay in bytes.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 Bytes"},        {1024, "1024 Bytes"}, {1025, "1 KiB"},   {1572864, "1.5 MiB"},
      {-1, "-1 Bytes"},      {1048577, "1 MiB"},   {1536, "1.5 KiB"}, {1126, "1.1 KiB"},
      {5368709120, "5 GiB"}, {INT64_MAX, "8 EiB"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatByteSize(value), expected) << value;
}

TEST(FileAnalysis, FormatByteSizeUsesTheLocalesSeparator) {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ(FormatByteSize(1572864), "1,5 MiB");
  // Later tests in this process expect a decimal point, so the locale is reset; the check above
  // does not end the test on failure, so this line is still reached.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(SevenZipUtils, FormatTableAndRefusal) {
  const TGUID none{};
  const TGUID sevenZip = StringToGUID("{23170F69-40C1-278A-1000-000110070000}");
  // The first three groups are stored with their low byte first, 23170F69 becoming 69 0F 17 23,
  // while the rest keep the order of the text.
  EXPECT_EQ(sevenZip, (TGUID{0x69, 0x0F, 0x17, 0x23, 0xC1, 0x40, 0x8A, 0x27, 0x10, 0x00, 0x00, 0x01,
                             0x10, 0x07, 0x00, 0x00}));
  EXPECT_EQ(GUIDToString(sevenZip), "{23170F69-40C1-278A-1000-000110070000}");
  // An identifier without a known format falls back to the extension passed in.
  EXPECT_EQ(SevenZip_GetExtFromAlgo(none, ".pack"), ".pack");
  EXPECT_EQ(SevenZip_GetExtFromAlgo(sevenZip, ".pack"), ".7z");
  EXPECT_FALSE(SevenZip_IsKnownAlgo(none));
  for (const char* id :
       {"{23170F69-40C1-278A-1000-000110010000}", "{23170F69-40C1-278A-1000-000110EF0000}"})
    EXPECT_TRUE(SevenZip_IsKnownAlgo(StringToGUID(id)));
  EXPECT_THROW(StringToGUID("{23170F69-40C1}"), EConvertError);
  ExpectError<Exception>([&] { SevenZipFolder("/tmp", "/tmp/never", sevenZip, {}); },
                         "7zip-Pack/Unpack is not implemented for this Operating System.");
  // The refusal must come before any output is created.
  EXPECT_FALSE(fs::exists("/tmp/never"));
  EXPECT_THROW(SevenZipExtract("/tmp/never", "/tmp/never_dir", sevenZip, {}), Exception);
}

}  // namespace
