#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/Dispatcher.h"
#include "cli/SecretArguments.h"
#include "dec/hash/DECRandomPool.h"
#include "legacy/MorvexLegacyRegistration.h"
#include "platform/CoreDumpProtection.h"
#include "platform/InterruptCleanup.h"
#include "util/MorvexTempFiles.h"

int main(int argc, char** argv) {
  KeepSecretsOutOfCoreDumps();
  InstallInterruptCleanup();
  // Progress figures use the decimal separator of the user's locale.
  std::setlocale(LC_NUMERIC, "");
  InstallRandomPool();
  RegisterLegacyCiphers();
  // Lets the tests see the named temporary files of file systems without unnamed ones on
  // any file system.
  if (std::getenv("MORVEX_TEST_NAMED_TEMP_FILES") != nullptr) Morvex4X_AllowUnnamedTempFiles(false);
  const std::vector<std::string> arguments(argv, argv + argc);
  ConcealSecretArgument(argc, argv);
  return RunMorvexCli(arguments);
}
