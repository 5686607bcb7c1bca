// format CLASS encode|decode|valid: a text format class applied to the input.

#include "dec/format/DECFormatBase.h"
#include "kit/KitCommand.h"

namespace {

constexpr const char* kActions[] = {"encode", "decode", "valid"};

void RunFormat(const TKitArgs& args) {
  const TDECFormatClass format =
      KitClass(args.Word(0), TDECFamily::Format, &TDECFormat::ClassByName);
  const std::size_t action = NameIndex(args.Word(1), kActions, "format action");
  const TBytes input = args.Input();
  switch (action) {
    case 0:
      WriteResult(args, format->Encode(TByteView(input)));
      break;
    case 1:
      WriteResult(args, format->Decode(TByteView(input)));
      break;
    default:
      WriteLine(format->IsValid(TByteView(input)) ? "true" : "false");
      break;
  }
}

const bool kRegistered =
    RegisterKitCommand({"format", "format CLASS encode|decode|valid", 2, 2, {}, {}, RunFormat});

}  // namespace
