// list ciphers|hashes|formats: the registered class names in registration order.

#include "kit/KitCommand.h"
#include "platform/Console.h"
#include "platform/Exceptions.h"

namespace {

constexpr const char* kKinds[] = {"ciphers", "hashes", "formats"};

void RunList(const TKitArgs& args) {
  const std::string& kind = kKinds[NameIndex(args.Word(0), kKinds, "list")];
  const TKitListing listing = FindKitListing(kind);
  if (listing == nullptr) throw Exception("list " + kind + " is not available yet");
  std::string text;
  for (const std::string& name : listing()) text += name + "\n";
  ConsoleWrite(text);
}

const bool kRegistered =
    RegisterKitCommand({"list", "list ciphers|hashes|formats", 1, 1, {}, {}, RunList});

}  // namespace
