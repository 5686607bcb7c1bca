#pragma once
// The operations of the command table: each hands the arguments of its command line to one
// operation of the format engines or the file utilities, with the console callbacks.
// Arguments are numbered as on the command line (2 is the first after the command word).

#include "cli/CommandTable.h"

// The 1.0 to 3.2 formats. The 2.x commands take argument 4 as a decimal key (-1 when it is
// none), the 3.x commands as an 8-bit password.
void RunMV10Encrypt(const TCliInvocation& invocation);
void RunMV10Decrypt(const TCliInvocation& invocation);
void RunMV20Encrypt(const TCliInvocation& invocation);
void RunMV20Decrypt(const TCliInvocation& invocation);
void RunMV21Encrypt(const TCliInvocation& invocation);
void RunMV21Decrypt(const TCliInvocation& invocation);
void RunMV22Encrypt(const TCliInvocation& invocation);
void RunMV22Decrypt(const TCliInvocation& invocation);
void RunMV30Encrypt(const TCliInvocation& invocation);
void RunMV30Decrypt(const TCliInvocation& invocation);
void RunMV32Encrypt(const TCliInvocation& invocation);
void RunMV32Decrypt(const TCliInvocation& invocation);

// The 4.x/5.x container.
void RunMV50Encrypt(const TCliInvocation& invocation);
void RunMV50EncryptWithMetadata(const TCliInvocation& invocation);
void RunMV50Decrypt(const TCliInvocation& invocation);
void RunMV50FileInfo(const TCliInvocation& invocation);

// Secure deletion.
void RunDeleteFile(const TCliInvocation& invocation);
// Shows the folder's absolute path and counts 3 seconds down first, so Ctrl+C can still end
// the process before anything is deleted.
void RunDeleteFolder(const TCliInvocation& invocation);
