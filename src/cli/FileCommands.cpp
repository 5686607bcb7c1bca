#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"
#include "util/MorvexCountdown.h"

namespace {

constexpr int kFolderCautionSeconds = 3;

void ShowFolderCaution(const std::string& folder) {
  ConsoleWriteLine(SCautionDeleteFolder);
  ConsoleWriteLine(ExpandFullPath(folder));
  ConsoleWriteLine("");
  Countdown(SCautionDeleteFolderCountdown_D, kFolderCautionSeconds, ConsoleWrite,
            SleepMilliseconds);
  ConsoleWriteLine("");
}

}  // namespace

void RunDeleteFile(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }

void RunDeleteFolder(const TCliInvocation& invocation) {
  ShowFolderCaution(invocation.Arg(2));
  OperationNotAvailable(invocation);
}
