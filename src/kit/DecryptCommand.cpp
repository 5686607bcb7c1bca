// decrypt IN OUT PASSWORD [--progress]: a 4.x/5.x container into a file; prints the name of
// what was written (the kept archive when a folder could not be unpacked).

#include <string>

#include "container/MorvexDecoder.h"
#include "kit/KitCommand.h"
#include "kit/KitContainerOptions.h"

namespace {

void RunDecrypt(const TKitArgs& args) {
  std::string outFile = args.Word(1);
  Morvex4X_DecodeFile(args.Word(0), outFile, KitPassword(args.Word(2), false), KitProgress(args));
  WriteLine(outFile);
}

constexpr std::string_view kFlagOptions[] = {"--progress"};
const std::string kUsage = std::string("decrypt IN OUT PASSWORD [--progress]\n") + kKitPasswordNote;
constexpr std::size_t kPasswordWord[] = {2};
const bool kRegistered = RegisterKitCommand(
    {"decrypt", kUsage.c_str(), 3, 3, {}, kFlagOptions, RunDecrypt, kPasswordWord});

}  // namespace
