#include "kit/KitCommand.h"

#include <utility>

#include "platform/AsciiText.h"

namespace {

std::vector<TKitCommand>& CommandStore() {
  static std::vector<TKitCommand> commands;
  return commands;
}

std::vector<std::pair<const char*, TKitListing>>& ListingStore() {
  static std::vector<std::pair<const char*, TKitListing>> listings;
  return listings;
}

}  // namespace

bool RegisterKitCommand(const TKitCommand& command) {
  CommandStore().push_back(command);
  return true;
}

const TKitCommand* FindKitCommand(std::string_view word) {
  for (const TKitCommand& command : CommandStore())
    if (AsciiSameText(command.Word, word)) return &command;
  return nullptr;
}

const std::vector<TKitCommand>& KitCommands() { return CommandStore(); }

bool RegisterKitListing(const char* kind, TKitListing listing) {
  ListingStore().emplace_back(kind, listing);
  return true;
}

TKitListing FindKitListing(std::string_view kind) {
  for (const auto& [name, listing] : ListingStore())
    if (AsciiSameText(name, kind)) return listing;
  return nullptr;
}
