#include <clocale>
#include <string>
#include <vector>

#include "cli/Dispatcher.h"
#include "dec/hash/DECRandomPool.h"
#include "legacy/MorvexLegacyRegistration.h"

int main(int argc, char** argv) {
  // Progress figures use the decimal separator of the user's locale.
  std::setlocale(LC_NUMERIC, "");
  InstallRandomPool();
  RegisterLegacyCiphers();
  return RunMorvexCli(std::vector<std::string>(argv, argv + argc));
}
