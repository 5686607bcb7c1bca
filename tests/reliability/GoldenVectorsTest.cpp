// The kept containers of every sub-format (tests/vectors/containers, with their passwords
// and plaintexts in index.txt) decrypt with the built tool itself, so no change anywhere on
// the way from the command line to the disk can make old files unreadable.

#include <gtest/gtest.h>

#include <set>

#include "support/GoldenContainers.h"
#include "support/ProgramRunner.h"
#include "support/TestSupport.h"

namespace {

TEST(GoldenVectors, EverySubFormatDecryptsWithTheBuiltTool) {
  std::set<char> subFormats;
  for (const auto& [file, entry] : ReadGoldenIndex()) {
    ASSERT_EQ(file.rfind("sf", 0), 0u) << file;
    subFormats.insert(file[2]);

    const TTempFolder folder;
    const TRunResult run = RunProgram(
        MORVEX_CLI_PATH,
        {"MV50_DeCrypt", GoldenContainerFolder() + "/" + file, folder.File("out"), entry.Password});
    EXPECT_EQ(run.ExitStatus, 0) << file << "\n" << run.Out << run.Err;
    EXPECT_EQ(ReadFileText(folder.File("out")), entry.Plaintext) << file;
  }
  EXPECT_EQ(subFormats, (std::set<char>{'0', '1', '2', '3', '4', '5'}));
}

}  // namespace
