// list ciphers|hashes|formats: the registered class names in registration order.

#include "kit/KitCommand.h"
#include "platform/Console.h"

namespace {

constexpr const char* kKinds[] = {"ciphers", "hashes", "formats"};

// Runs parallel to kKinds: the index of the word there picks the family here, so "hashes", index
// 1, gives Hash.
constexpr TDECFamily kFamilies[] = {TDECFamily::Cipher, TDECFamily::Hash, TDECFamily::Format};

void RunList(const TKitArgs& args) {
  // Gathered whole, one name a line, so nothing is printed if the lookup throws.
  std::string text;
  for (const std::string& name :
       FamilyRegistry(kFamilies[NameIndex(args.Word(0), kKinds, "list")]).GetClassList())
    text += name + "\n";
  ConsoleWrite(text);
}

const bool kRegistered =
    RegisterKitCommand({"list", "list ciphers|hashes|formats", 1, 1, {}, {}, RunList});

}  // namespace
