// info IN: the file-information report of a 4.x/5.x container, one line per fact.

#include "container/MorvexDecoder.h"
#include "container/MorvexFileInfoReport.h"
#include "kit/KitCommand.h"

namespace {

void RunInfo(const TKitArgs& args) {
  std::vector<std::string> lines;
  Morvex4X_PrintFileInfo(Morvex4X_DecodeFile(args.Word(0), "", {}), lines);
  for (const std::string& line : lines) WriteLine(line);
}

const bool kRegistered = RegisterKitCommand({"info", "info IN", 1, 1, {}, {}, RunInfo});

}  // namespace
