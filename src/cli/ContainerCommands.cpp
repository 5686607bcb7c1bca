#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexFileInfoReport.h"
#include "platform/Console.h"
#include "platform/Format.h"

void RunMV50Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV50EncryptWithMetadata(const TCliInvocation& invocation) {
  OperationNotAvailable(invocation);
}
// The reader renames the output only when a folder could not be unpacked and its archive
// was kept instead; the user must learn where it went.
void RunMV50Decrypt(const TCliInvocation& invocation) {
  std::string outFile = invocation.Arg(3);
  Morvex4X_DecodeFile(invocation.Arg(2), outFile, invocation.Arg(4), ConsoleProgress());
  if (outFile != invocation.Arg(3))
    ConsoleWriteLine(FormatText(SInfoFolderArchiveKept_S, outFile.c_str()));
}

void RunMV50FileInfo(const TCliInvocation& invocation) {
  std::vector<std::string> lines;
  Morvex4X_PrintFileInfo(Morvex4X_DecodeFile(invocation.Arg(2), "", {}), lines);
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  ConsoleWrite(text + '\n');
}
