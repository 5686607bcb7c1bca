// list ciphers|hashes|formats: the registered class names in registration order.

#include "dec/cipher/DECCipherBase.h"
#include "dec/format/DECFormatBase.h"
#include "dec/hash/DECHashBase.h"
#include "kit/KitCommand.h"
#include "platform/Console.h"

namespace {

constexpr const char* kKinds[] = {"ciphers", "hashes", "formats"};

const TDECClassList& Registry(std::size_t kind) {
  switch (kind) {
    case 0:
      return TDECCipher::ClassList();
    case 1:
      return TDECHash::ClassList();
    default:
      return TDECFormat::ClassList();
  }
}

void RunList(const TKitArgs& args) {
  std::string text;
  for (const std::string& name : Registry(NameIndex(args.Word(0), kKinds, "list")).GetClassList())
    text += name + "\n";
  ConsoleWrite(text);
}

const bool kRegistered =
    RegisterKitCommand({"list", "list ciphers|hashes|formats", 1, 1, {}, {}, RunList});

}  // namespace
