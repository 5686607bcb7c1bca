#pragma once
// The command registry of morvex-kit. Each command group lives in its own file and
// registers itself at start-up, for example:
//
//   namespace {
//   void RunIdentity(const TKitArgs& args) { ... }
//   constexpr std::string_view kValueOptions[] = {"--base"};
//   constexpr std::string_view kFlagOptions[] = {"--legacy"};
//   const bool kRegistered = RegisterKitCommand({"identity", "identity NAME [--base HEX]
//   [--legacy]",
//                                                1, 1, kValueOptions, kFlagOptions, RunIdentity});
//   }
//
// A word of the kit's interface whose file is not linked answers "<word> is not available yet".

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/KitArgs.h"

struct TKitCommand {
  const char* Word;
  const char* Usage;     // the synopsis shown by --help; may hold several lines
  std::size_t MinWords;  // positional words after the command word
  std::size_t MaxWords;
  std::span<const std::string_view> ValueOptions;
  std::span<const std::string_view> FlagOptions;
  void (*Run)(const TKitArgs& args);
};

// Adds a command; returns true so the call can initialise a namespace-scope constant.
bool RegisterKitCommand(const TKitCommand& command);
// The command of this word (ASCII case-insensitive), or null.
const TKitCommand* FindKitCommand(std::string_view word);
const std::vector<TKitCommand>& KitCommands();

// The listings of `list KIND`: each family file adds the names of its registry.
using TKitListing = std::vector<std::string> (*)();
bool RegisterKitListing(const char* kind, TKitListing listing);
// The listing of this kind, or null when its family is not linked.
TKitListing FindKitListing(std::string_view kind);
