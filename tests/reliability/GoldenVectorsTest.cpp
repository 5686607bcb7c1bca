// The kept containers of every sub-format (tests/vectors/containers, with their passwords
// and plaintexts in index.txt) decrypt with the built tool itself, so no change anywhere on
// the way from the command line to the disk can make old files unreadable.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "support/ProgramRunner.h"

namespace {

const std::string kFolder = std::string(MORVEX_VECTORS_DIR) + "/containers";

TEST(GoldenVectors, EverySubFormatDecryptsWithTheBuiltTool) {
  std::ifstream index(kFolder + "/index.txt");
  ASSERT_TRUE(index) << kFolder;
  std::set<char> subFormats;
  for (std::string line; std::getline(index, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, password, plain;
    std::getline(fields, file, '\t');
    std::getline(fields, password, '\t');
    std::getline(fields, plain);
    ASSERT_EQ(file.rfind("sf", 0), 0u) << file;
    subFormats.insert(file[2]);

    const TTempFolder folder;
    const TRunResult run = RunProgram(
        MORVEX_CLI_PATH, {"MV50_DeCrypt", kFolder + "/" + file, folder.File("out"), password});
    EXPECT_EQ(run.ExitStatus, 0) << file << "\n" << run.Out << run.Err;
    std::ifstream out(folder.File("out"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), plain) << file;
  }
  EXPECT_EQ(subFormats, (std::set<char>{'0', '1', '2', '3', '4', '5'}));
}

}  // namespace
