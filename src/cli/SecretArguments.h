#pragma once
// The key or password of a command line (argument 4 of the rows that name one): kept out
// of /proc/PID/cmdline, and read from the terminal or standard input when given as "-".

#include <string>
#include <vector>

#include "cli/CommandTable.h"

// Overwrites the secret argument in the process's own argument memory (ArgumentMemory.h).
// Call once Argv has been copied.
void ConcealSecretArgument(int argc, char** argv);

// The command line as the operation receives it: a password "-" replaced by the password
// read. The copy of the password is wiped when this ends.
class TResolvedArguments {
 public:
  TResolvedArguments(const TCliCommand& command, const std::vector<std::string>& arguments);
  ~TResolvedArguments();
  TResolvedArguments(const TResolvedArguments&) = delete;
  TResolvedArguments& operator=(const TResolvedArguments&) = delete;

  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::vector<std::string> arguments_;
};
