/*
 * Turns a password word and the --progress flag into values the container commands can pass on:
 * the password itself and a callback, empty without the flag.
 */
#include "kit/KitContainerOptions.h"

#include <cstdio>

#include "platform/Format.h"
#include "platform/PasswordInput.h"

std::string KitPassword(const std::string& word, bool isNew) {
  return word == "-" ? ReadPassword(isNew) : word;
}

TMvProgressEvent KitProgress(const TKitArgs& args) {
  if (!args.Flag("--progress")) return {};
  return [](std::int64_t size, std::int64_t pos, const std::string& task, TMvProgressState state) {
    // Indexed by the state's number, so the order must follow the enumeration.
    static constexpr const char* kStates[] = {"started", "processing", "finished"};
    const std::string line =
        FormatText("%s %s %lld/%lld\n", task.c_str(), kStates[static_cast<int>(state) % 3],
                   static_cast<long long>(pos), static_cast<long long>(size));
    std::fputs(line.c_str(), stderr);
  };
}
