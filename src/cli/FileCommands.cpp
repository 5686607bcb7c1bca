#include "cli/FileCommands.h"

#include "cli/CliMessages.h"
#include "cli/ConsoleCallbacks.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"
#include "util/MorvexCountdown.h"
#include "util/MorvexSecureDelete.h"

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

void DeleteFileCommand(const TCliInvocation& invocation) {
  if (!SecureDeleteFile(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SFileNotDeletedCompletely_S, invocation.Arg(2).c_str());
}

void DeleteFolderCommand(const TCliInvocation& invocation) {
  if (!SecureDeleteFolder(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SDirectoryNotDeletedCompletely_S, invocation.Arg(2).c_str());
}
