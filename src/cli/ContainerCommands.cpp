#include "cli/CommandHandlers.h"

void RunMV50Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV50EncryptWithMetadata(const TCliInvocation& invocation) {
  OperationNotAvailable(invocation);
}
void RunMV50Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV50FileInfo(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
