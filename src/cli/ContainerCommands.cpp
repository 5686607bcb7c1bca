/*
 * Connects the container commands to the encoder, the decoder and the info report. Handlers read
 * their arguments by position, after the dispatcher has resolved the password, and let exceptions
 * pass up to RunMorvexCli, which prints them and returns the failure status.
 */
#include "cli/CliMessages.h"
#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "container/MorvexDecoder.h"
#include "container/MorvexEncodeFile.h"
#include "container/MorvexFileInfoReport.h"
#include "platform/Console.h"
#include "platform/Format.h"

namespace {

void EncryptWithMetadataPolicy(const TCliInvocation& invocation, bool withMetadata) {
  TMV4Parameters params = Morvex4X_GetDefaultParameters(fvMv51);
  // Only these three fields differ between the two encrypt commands; the rest keep the defaults
  // for fvMv51.
  params.ContainFileOrigName = withMetadata ? fpExpose : fpHide;
  params.ContainFileOrigSize = withMetadata;
  params.ContainFileOrigDate = withMetadata;
  Morvex4X_EncodeFile(invocation.Arg(2), invocation.Arg(3), invocation.Arg(4), params,
                      ConsoleProgress());
}

}  // namespace

void RunMV50Encrypt(const TCliInvocation& invocation) {
  EncryptWithMetadataPolicy(invocation, false);
}
void RunMV50EncryptWithMetadata(const TCliInvocation& invocation) {
  EncryptWithMetadataPolicy(invocation, true);
}
// The reader renames the output only when a folder could not be unpacked and its archive
// was kept instead; the user must learn where it went.
void RunMV50Decrypt(const TCliInvocation& invocation) {
  // A copy, because the decoder may change the name it is given; the argument keeps the requested
  // one for the comparison below.
  std::string outFile = invocation.Arg(3);
  Morvex4X_DecodeFile(invocation.Arg(2), outFile, invocation.Arg(4), ConsoleProgress());
  if (outFile != invocation.Arg(3))
    ConsoleWriteLine(FormatText(SInfoFolderArchiveKept_S, outFile.c_str()));
}

void RunMV50FileInfo(const TCliInvocation& invocation) {
  std::vector<std::string> lines;
  Morvex4X_PrintFileInfo(Morvex4X_DecodeFile(invocation.Arg(2), "", {}), lines);
  std::string text;
  // Joined and written in one go after decoding, so a file refused by exception leaves no partial
  // report.
  for (const std::string& line : lines) text += line + '\n';
  ConsoleWrite(text + '\n');
}
