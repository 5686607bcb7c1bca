// identity NAME [--base HEX] [--legacy]: the container identity of a class name.

#include "container/MorvexIdentity.h"
#include "kit/KitCommand.h"
#include "platform/Format.h"

namespace {

void RunIdentity(const TKitArgs& args) {
  const auto base = args.Value("--base");
  // Without --base the built-in IdentityBase is used. A given base is read as up to 64 bits and
  // then taken as signed.
  const std::int64_t identity =
      MV_DEC_Identity(base ? static_cast<std::int64_t>(HexNumber(*base, "--base")) : IdentityBase,
                      args.Word(0), args.Flag("--legacy"));
  // Every negative result prints as plain -1. Others print in uppercase with at least 8 digits, so
  // 0x1A2B becomes 00001A2B.
  WriteLine(identity < 0 ? std::string("-1")
                         : FormatText("%.8llX", static_cast<unsigned long long>(identity)));
}

constexpr std::string_view kValueOptions[] = {"--base"};
constexpr std::string_view kFlagOptions[] = {"--legacy"};
const bool kRegistered = RegisterKitCommand({"identity", "identity NAME [--base HEX] [--legacy]", 1,
                                             1, kValueOptions, kFlagOptions, RunIdentity});

}  // namespace
