#include "cli/FileCommands.h"

#include "cli/CliMessages.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"
#include "util/MorvexCountdown.h"

namespace {
constexpr int kFolderCautionSeconds = 3;
}

void ShowFolderCaution(const TCliInvocation& invocation) {
  ConsoleWriteLine(SCautionDeleteFolder);
  ConsoleWriteLine(ExpandFullPath(invocation.Arg(2)));
  ConsoleWriteLine("");
  Countdown(SCautionDeleteFolderCountdown_D, kFolderCautionSeconds, ConsoleWrite,
            SleepMilliseconds);
  ConsoleWriteLine("");
}
