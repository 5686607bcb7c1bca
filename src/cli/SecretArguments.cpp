#include "cli/SecretArguments.h"

#include <string.h>

#include "platform/ArgumentMemory.h"
#include "platform/PasswordInput.h"

namespace {

constexpr std::size_t kSecretIndex = 4;
constexpr const char* kReadPassword = "-";

bool IsReadPassword(const TCliCommand& command, const std::string& argument) {
  return (command.Secret == TSecretArgument::Password ||
          command.Secret == TSecretArgument::NewPassword) &&
         argument == kReadPassword;
}

}  // namespace

void ConcealSecretArgument(int argc, char** argv) {
  if (argc <= static_cast<int>(kSecretIndex)) return;
  const TCliCommand* command = FindCommand(argv[1], argc - 1);
  if (command == nullptr || command->Secret == TSecretArgument::NoSecret) return;
  ConcealArgument(argv[kSecretIndex]);
}

TResolvedArguments::TResolvedArguments(const TCliCommand& command,
                                       const std::vector<std::string>& arguments)
    : arguments_(arguments) {
  if (arguments_.size() > kSecretIndex && IsReadPassword(command, arguments_[kSecretIndex]))
    arguments_[kSecretIndex] = ReadPassword(command.Secret == TSecretArgument::NewPassword);
}

TResolvedArguments::~TResolvedArguments() {
  for (std::string& argument : arguments_) ::explicit_bzero(argument.data(), argument.size());
}
