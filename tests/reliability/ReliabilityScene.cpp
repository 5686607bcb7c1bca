/*
 * Prepares the fault and concurrency tests' shared ground: a table of file operations, the inputs
 * they read, their command lines, and ways to judge a run by its output and its folder. The
 * inputs' constructor generates two plaintexts and has the built tool turn them into the encrypted
 * files the decryption rows need. Tests then compare folder snapshots taken before and after a
 * run.
 */
#include "reliability/ReliabilityScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>

#include "support/FolderSnapshot.h"
#include "util/MorvexTempFiles.h"

// The last two fields name the progress tasks at which tests truncate the input and kill the run.
// They differ only for compressed encryption. The first row must leave a named temporary file when
// killed, as the interruption test relies on it.
const std::vector<TOperation> kFileOperations = {
    {"container encryption", "MV50_EnCrypt", "random.bin", "Encode stream", "Encode stream"},
    {"compressed container encryption", "MV50_EnCrypt", "text.txt", "ZLib compress",
     "Calc shannon entropy"},
    // The container is read once, decrypted while its HMAC is verified: the decryption
    // itself reports only once the HMAC is proved.
    {"container decryption", "MV50_DeCrypt", "random.mv", "Verify HMAC", "Verify HMAC"},
    {"compressed container decryption", "MV50_DeCrypt", "text.mv", "Verify HMAC", "Verify HMAC"},
    {"3.2 encryption", "MV32_EnCrypt", "random.bin", "Encode stream", "Encode stream"},
    {"3.2 decryption", "MV32_DeCrypt", "random.x32", "Decode stream", "Decode stream"},
    {"1.0 encryption", "MV10_EnCrypt", "text.txt", "Morvex 1.0 encoding", "Morvex 1.0 encoding"},
    {"1.0 decryption", "MV10_DeCrypt", "text.x10", "Morvex 1.0 decoding", "Morvex 1.0 decoding"},
};

namespace {

constexpr const char* kPassword = "correct horse";

// The size is the seed, so equal sizes give equal content on each run. Text draws from exactly 64
// symbols, so r % 64 never reaches the terminating zero.
void WriteGenerated(const std::string& path, std::size_t size, bool text) {
  static const char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .";
  std::mt19937_64 generator(size);
  std::string content(size, '\0');
  for (char& c : content) {
    const auto r = generator();
    c = text ? kSymbols[r % 64] : static_cast<char>(r);
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

bool TakesPassword(const std::string& command) { return command.rfind("MV10_", 0) != 0; }

}  // namespace

TReliabilityInputs::TReliabilityInputs(std::size_t randomSize, std::size_t textSize) {
  WriteGenerated(File("random.bin"), randomSize, false);
  WriteGenerated(File("text.txt"), textSize, true);
  RunMorvexOk({"MV50_EnCrypt", File("random.bin"), File("random.mv"), kPassword});
  RunMorvexOk({"MV50_EnCrypt", File("text.txt"), File("text.mv"), kPassword});
  RunMorvexOk({"MV32_EnCrypt", File("random.bin"), File("random.x32"), kPassword});
  RunMorvexOk({"MV10_EnCrypt", File("text.txt"), File("text.x10")});
}

// The input stays at index 1, where the pipe test replaces it.
std::vector<std::string> CommandLine(const TOperation& operation, const TReliabilityInputs& inputs,
                                     const std::string& output) {
  std::vector<std::string> line = {operation.Command, inputs.File(operation.Input), output};
  if (TakesPassword(operation.Command)) line.push_back(kPassword);
  return line;
}

// ASSERT_EQ leaves only this helper, so a caller carries on after a failure.
void RunMorvexOk(const std::vector<std::string>& arguments) {
  const TRunResult run = RunProgram(MORVEX_CLI_PATH, arguments);
  ASSERT_EQ(run.ExitStatus, 0) << arguments[0] << ": " << run.Out << run.Err;
}

std::string ErrorLineOf(const std::string& out) {
  // A step that failed half-way leaves its progress line open, so the error line may
  // continue it on the screen.
  const std::size_t at = out.rfind("ERROR: ");
  if (at == std::string::npos || !out.ends_with("\n\n")) return "";
  // Drops the 7 characters of the mark and the 2 newlines: "ERROR: Bad\n\n" has 12, leaving 12 - 9
  // = 3, "Bad".
  const std::string message = out.substr(at + 7, out.size() - at - 9);
  return message.find('\n') == std::string::npos ? message : "";
}

bool UnnamedTempFilesIn(const std::string& folder) {
  return TMorvexTempFile([&] { return folder + "/" + Morvex4X_TempMarker(); }).IsUnnamed();
}

// Content over 64 bytes becomes size and hash, keeping failure messages short. Compare such
// snapshots only within one process, since std::hash may differ between runs.
TSnapshot Snapshot(const std::string& folder) {
  TSnapshot entries = FolderSnapshot(folder);
  for (auto& [name, content] : entries) {
    if (content.size() > 64)
      content = std::to_string(content.size()) + " bytes, hash " +
                std::to_string(std::hash<std::string>{}(content));
  }
  return entries;
}

TSnapshot WithoutNamedTempFiles(const TSnapshot& snapshot) {
  // Matches whole names: "out_Tmp_a1B2c3D4e5.bin" is dropped, "out" stays.
  static const std::regex kTempName(".*_Tmp_[A-Za-z0-9]{10}(\\.[A-Za-z0-9]+)?");
  TSnapshot rest;
  for (const auto& [name, content] : snapshot)
    if (!std::regex_match(name, kTempName)) rest.emplace(name, content);
  return rest;
}
