#include "support/CodePaths.h"

#include <cstdlib>
#include <string>

void ForEachCodePath(const std::function<void(const char* path)>& body) {
  const char* old = std::getenv("MORVEX_PORTABLE");
  const std::string saved = old ? old : "";
  setenv("MORVEX_PORTABLE", "0", 1);
  body("hardware");
  setenv("MORVEX_PORTABLE", "1", 1);
  body("portable");
  if (old)
    setenv("MORVEX_PORTABLE", saved.c_str(), 1);
  else
    unsetenv("MORVEX_PORTABLE");
}
