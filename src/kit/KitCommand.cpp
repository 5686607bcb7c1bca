/*
 * Keeps commands in a vector built on first use, so start-up registrations can run in any order.
 */
#include "kit/KitCommand.h"

#include <vector>

#include "platform/AsciiText.h"

namespace {

std::vector<TKitCommand>& CommandStore() {
  static std::vector<TKitCommand> commands;
  return commands;
}

}  // namespace

bool RegisterKitCommand(const TKitCommand& command) {
  CommandStore().push_back(command);
  return true;
}

// The pointer holds until the next registration, which may move the entries; the earliest match
// wins.
const TKitCommand* FindKitCommand(std::string_view word) {
  for (const TKitCommand& command : CommandStore())
    if (AsciiSameText(command.Word, word)) return &command;
  return nullptr;
}
