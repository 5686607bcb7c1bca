#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "container/MorvexEncodeFile.h"

namespace {

void EncryptWithMetadataPolicy(const TCliInvocation& invocation, bool withMetadata) {
  TMV4Parameters params = Morvex4X_GetDefaultParameters(fvMv51);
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
void RunMV50Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV50FileInfo(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
