#include "cli/HelpListing.h"

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "util/MorvexVersion.h"

namespace {

constexpr const char* kBannerPattern = "%-35s %s";
constexpr const char* kProductName = "Halvex Morvex";
constexpr const char* kDeveloperCredit = "Developed by the Halvex Morvex team";
constexpr const char* kWebPage = "https://morvex.halvex.example/";

constexpr const char* kWithPassword = "%s %-13s <InFile> <OutFile> <Password>  -- %s";
constexpr const char* kInFileOnly = "%s %-13s <InFile>                       -- %s";
constexpr const char* kInAndOut = "%s %-13s <InFile> <OutFile>             -- %s";
constexpr const char* kWithKey255 = "%s %-13s <InFile> <OutFile> <Key1..255> -- %s";
constexpr const char* kWithKey256 = "%s %-13s <InFile> <OutFile> <Key1..256> -- %s";
constexpr const char* kFileOnly = "%s %-13s <File>     -- %s";
constexpr const char* kFolderOnly = "%s %-13s <Folder>   -- %s";
constexpr const char* kNoArguments = "%s %-13s            -- %s";

struct TListedCommand {
  const char* Pattern;
  const char* Word;
  std::string Description;
};

std::string Section(const char* title) { return std::string("=== ") + title + " ==="; }

}  // namespace

std::string ProgramNameFromPath(const std::string& argument0) {
  std::string name = argument0.substr(argument0.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  return AsciiUpperCase(name);
}

std::vector<std::string> HelpListingLines(const std::string& programName) {
  const std::vector<TListedCommand> containerCommands = {
      {kWithPassword, "MV50_EnCrypt", "Encrypts a file using Morvex 5.x"},
      {kWithPassword, "MV50_EnCrypt+",
       FormatText("Same as %s, but with metadata name+size+date", "MV50_EnCrypt")},
      {kWithPassword, "MV50_DeCrypt", "Decrypts a Morvex 4.x or 5.x encrypted file"},
      {kInFileOnly, "MV50_FileInfo", "Shows details of a Morvex 4.x or 5.x encrypted file"},
  };
  std::vector<TListedCommand> legacyCommands;
  const struct {
    const char* Pattern;
    const char* Version;
    const char* EncryptWord;
    const char* DecryptWord;
  } legacyFormats[] = {
      {kInAndOut, "1.0", "MV10_EnCrypt", "MV10_DeCrypt"},
      {kInAndOut, "2.0", "MV20_EnCrypt", "MV20_DeCrypt"},
      {kWithKey255, "2.1", "MV21_EnCrypt", "MV21_DeCrypt"},
      {kWithKey256, "2.2", "MV22_EnCrypt", "MV22_DeCrypt"},
      {kWithPassword, "3.0", "MV30_EnCrypt", "MV30_DeCrypt"},
      {kWithPassword, "3.2", "MV32_EnCrypt", "MV32_DeCrypt"},
  };
  for (const auto& format : legacyFormats) {
    legacyCommands.push_back(
        {format.Pattern, format.EncryptWord,
         FormatText("Encrypts a file using the Morvex %s format (INSECURE)", format.Version)});
    legacyCommands.push_back(
        {format.Pattern, format.DecryptWord,
         FormatText("Decrypts a file using the Morvex %s format (INSECURE)", format.Version)});
  }
  const std::vector<TListedCommand> extraCommands = {
      {kFileOnly, "DeleteFile", "Wipes a file from a disk in a secure way"},
      {kFolderOnly, "DeleteFolder", "Wipes a complete folder from a disk in a secure way"},
      {kNoArguments, "Help", "Shows this command listing"},
  };

  std::vector<std::string> lines = {
      FormatText(kBannerPattern, (std::string(kProductName) + " " + ProductShortVersion()).c_str(),
                 FormatText("Version %s", ProductVersion().c_str()).c_str()),
      FormatText(kBannerPattern, kDeveloperCredit, kWebPage),
      "",
      "",
  };
  const auto addSection = [&](const char* title, const std::vector<TListedCommand>& commands) {
    lines.push_back(Section(title));
    for (const TListedCommand& c : commands)
      lines.push_back(FormatText(c.Pattern, programName.c_str(), c.Word, c.Description.c_str()));
  };
  addSection("Encrypting and decrypting files or folders", containerCommands);
  lines.emplace_back("");
  addSection("Support for legacy file formats", legacyCommands);
  lines.emplace_back("");
  addSection("Extras", extraCommands);
  return lines;
}
