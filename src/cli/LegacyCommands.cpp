#include "cli/CommandHandlers.h"

void RunMV10Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV10Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV20Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV20Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV21Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV21Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV22Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV22Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV30Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV30Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV32Encrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
void RunMV32Decrypt(const TCliInvocation& invocation) { OperationNotAvailable(invocation); }
