#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "platform/Console.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "util/MorvexCountdown.h"
#include "util/MorvexSecureDelete.h"

namespace {

constexpr int kFolderCautionSeconds = 3;

// The caution names the place that will be wiped, after every link on the way.
void ShowFolderCaution(const std::string& folder, const std::function<void(int)>& sleep) {
  const std::string resolved = ResolvePath(folder);
  ConsoleWriteLine(SCautionDeleteFolder);
  ConsoleWriteLine(PrintableName(resolved.empty() ? ExpandFullPath(folder) : resolved));
  ConsoleWriteLine("");
  Countdown(SCautionDeleteFolderCountdown_D, kFolderCautionSeconds, ConsoleWrite, sleep);
  ConsoleWriteLine("");
}

}  // namespace

// A wipe that did not complete must not look like success.
void RunDeleteFile(const TCliInvocation& invocation) {
  if (!SecureDeleteFile(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SFileNotDeletedCompletely_S,
                               PrintableName(invocation.Arg(2)).c_str());
}

void RunDeleteFolder(const TCliInvocation& invocation) {
  ShowFolderCaution(invocation.Arg(2), invocation.Sleep);
  if (!SecureDeleteFolder(invocation.Arg(2), ShowText))
    throw Exception::CreateFmt(SDirectoryNotDeletedCompletely_S,
                               PrintableName(invocation.Arg(2)).c_str());
}
