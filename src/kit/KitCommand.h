#pragma once
// The command registry of morvex-kit. Each command group lives in its own file and
// registers itself at start-up, for example:
//
//   namespace {
//   void RunCrc(const TKitArgs& args) { ... }
//   constexpr std::string_view kValueOptions[] = {"--start"};
//   constexpr std::string_view kFlagOptions[] = {"--reflect"};
//   const bool kRegistered = RegisterKitCommand(
//       {"crc", "crc TYPE [--start HEX] [--reflect]", 1, 1, kValueOptions, kFlagOptions, RunCrc});
//   }
//
// A command whose words or option values hold a password or key names them in SecretWords
// and SecretOptions: the kit conceals them in its argument memory as soon as it has parsed
// its command line.

#include <cstddef>
#include <span>
#include <string_view>

#include "kit/KitArgs.h"

struct TKitCommand {
  const char* Word;
  const char* Usage;     // the one-line synopsis shown by --help
  std::size_t MinWords;  // positional words after the command word
  std::size_t MaxWords;
  std::span<const std::string_view> ValueOptions;
  std::span<const std::string_view> FlagOptions;
  void (*Run)(const TKitArgs& args);
  std::span<const std::size_t> SecretWords = {};  // positions among the positional words
  std::span<const std::string_view> SecretOptions = {};
};

// Adds a command; returns true so the call can initialise a namespace-scope constant.
bool RegisterKitCommand(const TKitCommand& command);
// The command of this word (ASCII case-insensitive), or null.
const TKitCommand* FindKitCommand(std::string_view word);
