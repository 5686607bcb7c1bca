#include "cli/CommandHandlers.h"
#include "cli/ConsoleCallbacks.h"
#include "legacy/Morvex10Format.h"
#include "legacy/MorvexXorFormats.h"
#include "platform/Convert.h"
#include "platform/TextEncoding.h"

namespace {

constexpr std::size_t kInFile = 2;
constexpr std::size_t kOutFile = 3;
constexpr std::size_t kKeyOrPassword = 4;

// Text that is no integer becomes -1, which the ciphers then refuse with their range.
std::int32_t IntegerKey(const TCliInvocation& invocation) {
  return StrToIntDef(invocation.Arg(kKeyOrPassword), -1);
}

// The old formats took passwords in the Windows code page of their time.
std::string EightBitPassword(const TCliInvocation& invocation) {
  return Utf8ToWindows1252(invocation.Arg(kKeyOrPassword));
}

using TKeylessOperation = void (*)(const std::string&, const std::string&, const TMvProgressEvent&);
template <typename Key>
using TKeyedOperation = void (*)(const std::string&, const std::string&, Key,
                                 const TMvProgressEvent&);

void RunKeyless(const TCliInvocation& invocation, TKeylessOperation operation) {
  operation(invocation.Arg(kInFile), invocation.Arg(kOutFile), ConsoleProgress());
}

void RunWithKey(const TCliInvocation& invocation, TKeyedOperation<std::int32_t> operation) {
  operation(invocation.Arg(kInFile), invocation.Arg(kOutFile), IntegerKey(invocation),
            ConsoleProgress());
}

void RunWithPassword(const TCliInvocation& invocation,
                     TKeyedOperation<const std::string&> operation) {
  operation(invocation.Arg(kInFile), invocation.Arg(kOutFile), EightBitPassword(invocation),
            ConsoleProgress());
}

}  // namespace

void RunMV10Encrypt(const TCliInvocation& invocation) {
  Morvex10_EncodeFile(invocation.Arg(kInFile), invocation.Arg(kOutFile), false, ConsoleProgress());
}
void RunMV10Decrypt(const TCliInvocation& invocation) {
  RunKeyless(invocation, Morvex10_DecodeFile);
}
void RunMV20Encrypt(const TCliInvocation& invocation) {
  RunKeyless(invocation, Morvex20_EncodeFile);
}
void RunMV20Decrypt(const TCliInvocation& invocation) {
  RunKeyless(invocation, Morvex20_DecodeFile);
}
void RunMV21Encrypt(const TCliInvocation& invocation) {
  RunWithKey(invocation, Morvex21_EncodeFile);
}
void RunMV21Decrypt(const TCliInvocation& invocation) {
  RunWithKey(invocation, Morvex21_DecodeFile);
}
void RunMV22Encrypt(const TCliInvocation& invocation) {
  RunWithKey(invocation, Morvex22_EncodeFile);
}
void RunMV22Decrypt(const TCliInvocation& invocation) {
  RunWithKey(invocation, Morvex22_DecodeFile);
}
void RunMV30Encrypt(const TCliInvocation& invocation) {
  RunWithPassword(invocation, Morvex30_EncodeFile);
}
void RunMV30Decrypt(const TCliInvocation& invocation) {
  RunWithPassword(invocation, Morvex30_DecodeFile);
}
void RunMV32Encrypt(const TCliInvocation& invocation) {
  RunWithPassword(invocation, Morvex32_EncodeFile);
}
void RunMV32Decrypt(const TCliInvocation& invocation) {
  RunWithPassword(invocation, Morvex32_DecodeFile);
}
