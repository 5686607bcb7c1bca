#pragma once
// The commands of the tool, in the order in which the dispatcher tests them. Each row names
// the check of its input path, the operation and the message printed after it succeeded.

#include <functional>
#include <string>
#include <vector>

enum class TExistenceCheck { None, File, Directory };

// What argument 4 holds. A key or password is overwritten in the process's argument memory
// as soon as it has been copied; a password of exactly "-" is read instead (ReadPassword),
// and a new password (one that encrypts) is asked for twice on a terminal.
enum class TSecretArgument { NoSecret, Key, Password, NewPassword };

struct TCliCommand;

// One run of a command: the matched row and the whole command line (argument 0 is the
// program's path, argument 1 the command word).
struct TCliInvocation {
  const TCliCommand& Command;
  const std::vector<std::string>& Arguments;
  const std::function<void(int)>& Sleep;  // milliseconds, for the waits before deletion
  const std::string& Arg(std::size_t index) const { return Arguments.at(index); }
};

using TCliHandler = void (*)(const TCliInvocation&);

struct TCliCommand {
  const char* Word;
  int ArgumentCount;  // the command word included
  TExistenceCheck Check;
  TCliHandler Operation;
  const char* SuccessMessage;  // printed with a line break after the operation; may be null
  TSecretArgument Secret = TSecretArgument::NoSecret;
};

// The first row whose word equals Word under ASCII case folding and whose count equals
// ArgumentCount; null when there is none.
const TCliCommand* FindCommand(const std::string& word, int argumentCount);
