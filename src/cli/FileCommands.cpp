#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "platform/Console.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "util/MorvexCountdown.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr int kFolderCautionSeconds = 3;

void ShowFolderCaution(const std::string& folder, const std::function<void(int)>& sleep) {
  ConsoleWriteLine(SCautionDeleteFolder);
  ConsoleWriteLine(ExpandFullPath(folder));
  ConsoleWriteLine("");
  Countdown(SCautionDeleteFolderCountdown_D, kFolderCautionSeconds, ConsoleWrite, sleep);
  ConsoleWriteLine("");
}

}  // namespace

// A wipe that did not complete must not look like success.
void RunDeleteFile(const TCliInvocation& invocation) {
  if (!SecureDeleteFile(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SFileNotDeletedCompletely_S, invocation.Arg(2).c_str());
}

void RunDeleteFolder(const TCliInvocation& invocation) {
  ShowFolderCaution(invocation.Arg(2), invocation.Sleep);
  if (!SecureDeleteFolder(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SDirectoryNotDeletedCompletely_S, invocation.Arg(2).c_str());
}
