// morvex-kit: the crypto library and the container writer for scripts. This file only
// dispatches; the commands register themselves from their own files (KitCommand.h).

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "dec/hash/DECRandomPool.h"
#include "kit/KitCommand.h"
#include "legacy/MorvexLegacyRegistration.h"
#include "platform/ArgumentMemory.h"
#include "platform/Console.h"
#include "platform/CoreDumpProtection.h"
#include "platform/Exceptions.h"
#include "platform/InterruptCleanup.h"

namespace {

// The words of the kit's interface, in the order --help shows them.
constexpr const char* kInterfaceWords[] = {"list",    "identity", "crc",    "format", "hash",
                                           "hmac",    "kdf",      "cipher", "bcrypt", "random",
                                           "encrypt", "decrypt",  "info"};

void PrintUsage() {
  std::string text =
      "Usage: morvex-kit COMMAND [WORDS] [--in HEX] [--raw] [options]\n"
      "Input bytes come from standard input, or from --in HEX. Results are printed as\n"
      "lowercase hexadecimal (with --raw as bytes), further values as name=HEX lines.\n"
      "Commands:\n";
  for (const char* word : kInterfaceWords) {
    if (const TKitCommand* command = FindKitCommand(word))
      text += "  " + std::string(command->Usage) + "\n";
  }
  ConsoleWrite(text);
}

// Arguments is a copy of ArgumentMemory, main's argv after the program name; the secrets
// of the command are wiped from ArgumentMemory once they have been parsed.
void Run(const std::vector<std::string>& arguments, char** argumentMemory) {
  if (arguments.empty()) throw Exception("no command given (see --help)");
  const std::string& word = arguments[0];
  if (word == "--help") return PrintUsage();
  const TKitCommand* command = FindKitCommand(word);
  if (command == nullptr) throw Exception("unknown command " + word + " (see --help)");
  const TKitArgs args({arguments.begin() + 1, arguments.end()}, command->ValueOptions,
                      command->FlagOptions);
  for (const std::size_t token : args.TokenPositions(command->SecretWords, command->SecretOptions))
    ConcealArgument(argumentMemory[1 + token]);
  if (args.Help()) return ConsoleWriteLine(std::string("Usage: morvex-kit ") + command->Usage);
  if (args.WordCount() < command->MinWords || args.WordCount() > command->MaxWords)
    throw Exception(std::string("usage: morvex-kit ") + command->Usage);
  command->Run(args);
}

}  // namespace

int main(int argc, char** argv) {
  KeepSecretsOutOfCoreDumps();
  InstallInterruptCleanup();
  InstallRandomPool();
  RegisterLegacyCiphers();
  char** const arguments = argv + (argc > 0 ? 1 : 0);
  try {
    Run(std::vector<std::string>(arguments, argv + argc), arguments);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ERROR: unknown error\n");
  }
  return 1;
}
