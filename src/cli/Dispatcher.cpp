#include "cli/Dispatcher.h"

#include <exception>

#include "cli/CliMessages.h"
#include "cli/CommandTable.h"
#include "cli/ExistenceChecks.h"
#include "cli/HelpListing.h"
#include "cli/SecretArguments.h"
#include "platform/AsciiText.h"
#include "platform/Console.h"
#include "platform/Format.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

void RunCommand(const TCliCommand& command, const std::vector<std::string>& arguments,
                const std::function<void(int)>& sleep) {
  const TCliInvocation invocation{command, arguments, sleep};
  switch (command.Check) {
    case TExistenceCheck::None:
      break;
    case TExistenceCheck::File:
      CheckFileExists(invocation.Arg(2));
      break;
    case TExistenceCheck::Directory:
      CheckDirectoryExists(invocation.Arg(2));
      break;
  }
  // A password to be read is asked for only when the input is known to exist, and before
  // anything is created.
  const TResolvedArguments resolved(command, arguments);
  command.Operation({command, resolved.Arguments(), sleep});
  if (command.SuccessMessage != nullptr) ConsoleWriteLine(command.SuccessMessage);
}

bool IsHelpWord(const std::string& word) {
  return AsciiSameText(word, "Help") || AsciiSameText(word, "--help") || word == "/?";
}

// The listing, then the exit status by how the tool was called: without arguments it
// waits for one input line (a console window opened by double-click stays readable).
int ShowHelpListing(const std::vector<std::string>& arguments, int argumentCount) {
  const std::string programName = ProgramNameFromPath(arguments.empty() ? "" : arguments[0]);
  std::string listing;
  for (const std::string& line : HelpListingLines(programName)) listing += line + '\n';
  ConsoleWrite(listing);
  if (argumentCount == 0) {
    ConsoleWriteLine("");
    ConsoleWrite(SPressAnyKey);
    ConsoleReadLine();
    ConsoleWriteLine("");
    return kExitSuccess;
  }
  return argumentCount == 1 && IsHelpWord(arguments[1]) ? kExitSuccess : kExitFailure;
}

void ReportError(const char* message) {
  try {
    ConsoleWriteLine(FormatText(SError_S, message));
    ConsoleWriteLine("");
  } catch (const std::exception&) {
    // The console itself failed; the exit status still tells.
  }
}

}  // namespace

int RunMorvexCli(const std::vector<std::string>& arguments, const std::function<void(int)>& sleep) {
  const int argumentCount = arguments.empty() ? 0 : static_cast<int>(arguments.size()) - 1;
  try {
    const TCliCommand* command =
        FindCommand(argumentCount >= 1 ? arguments[1] : std::string(), argumentCount);
    if (command == nullptr) return ShowHelpListing(arguments, argumentCount);
    RunCommand(*command, arguments, sleep);
    return kExitSuccess;
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("Unknown error");
  }
  return kExitFailure;
}
