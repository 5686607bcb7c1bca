#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "util/MorvexZLib.h"

namespace fs = std::filesystem;

namespace {

class ZLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("morvex_zlib_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const TBytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), data.size());
  }
  static TBytes Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(ZLibTest, EmptyInputGivesTheEightByteStream) {
  Write(Path("empty"), {});
  ZLib_Compress(Path("empty"), Path("z"), {});
  EXPECT_EQ(Read(Path("z")), (TBytes{0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  Zlib_Decompress(Path("z"), Path("back"), {});
  EXPECT_TRUE(Read(Path("back")).empty());
}

TEST_F(ZLibTest, ThreeMiBRoundTripWithAndWithoutProgress) {
  TBytes data = RandomTestBytes(3 * 1048576, 7);
  for (std::size_t i = 0; i < data.size(); i += 3) data[i] = 'a';  // compressible, not trivially
  Write(Path("in"), data);
  std::vector<std::pair<std::int64_t, TMvProgressState>> reports;
  ZLib_Compress(
      Path("in"), Path("z1"),
      [&](std::int64_t size, std::int64_t pos, const std::string& task, TMvProgressState state) {
        EXPECT_EQ(task, "ZLib compress");
        EXPECT_EQ(size, static_cast<std::int64_t>(data.size()));
        reports.emplace_back(pos, state);
      });
  const std::vector<std::pair<std::int64_t, TMvProgressState>> expected{
      {0, TMvProgressState::Started},
      {0, TMvProgressState::Processing},
      {1048576, TMvProgressState::Processing},
      {2097152, TMvProgressState::Processing},
      {3 * 1048576, TMvProgressState::Finished}};
  EXPECT_EQ(reports, expected);
  ZLib_Compress(Path("in"), Path("z2"), {});
  EXPECT_EQ(Read(Path("z1")), Read(Path("z2")));
  Zlib_Decompress(Path("z1"), Path("back"), {});
  EXPECT_EQ(Read(Path("back")), data);
}

TEST_F(ZLibTest, OutputIsReadableByAnIndependentZlib) {
  const TBytes data = RandomTestBytes(100000, 3);
  Write(Path("in"), data);
  ZLib_Compress(Path("in"), Path("z"), {});
  const std::string command =
      "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open('" + Path("z") +
      "','rb').read()))\" > " + Path("py");
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(Path("py")), data);
}

TEST_F(ZLibTest, DamagedOrTruncatedStreamRaises) {
  Write(Path("in"), RandomTestBytes(5000, 1));
  ZLib_Compress(Path("in"), Path("z"), {});
  TBytes z = Read(Path("z"));
  TBytes damaged = z;
  damaged[damaged.size() / 2] ^= 0xFF;
  damaged[damaged.size() - 1] ^= 0xFF;  // the Adler-32 catches what the deflate data doesn't
  Write(Path("damaged"), damaged);
  EXPECT_THROW(Zlib_Decompress(Path("damaged"), Path("out"), {}), EZLibError);
  Write(Path("short"), TBytes(z.begin(), z.begin() + z.size() / 2));
  EXPECT_THROW(Zlib_Decompress(Path("short"), Path("out"), {}), EZLibError);
  Write(Path("foreign"), TBytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_THROW(Zlib_Decompress(Path("foreign"), Path("out"), {}), EZLibError);
}

}  // namespace
