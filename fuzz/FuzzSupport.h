#pragma once
// What every fuzz target shares: outside input may be refused with one of the project's
// exceptions, but an internal assertion reached by input is a fault like a crash.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dec/hash/DECRandomPool.h"
#include "legacy/MorvexLegacyRegistration.h"
#include "platform/Exceptions.h"

// The library as the tools set it up at start: its generator and the old formats' ciphers.
// Every target calls it from LLVMFuzzerInitialize.
inline void SetUpLibraryAsTheToolsDo() {
  InstallRandomPool();
  RegisterLegacyCiphers();
}

// Runs Action; a refusal by exception is a good outcome. Any exception outside the project's
// tree (std::out_of_range, std::length_error, ...) escapes and stops the fuzzer.
template <typename Action>
void RefusalIsFine(Action&& action) {
  try {
    action();
  } catch (const EAssertionFailed& e) {
    std::fprintf(stderr, "internal assertion reached by input: %s\n", e.what());
    std::abort();
  } catch (const Exception&) {
  }
}

// Stops the fuzzer with Message when Condition fails: a property of the code is broken.
inline void FuzzCheck(bool condition, const char* message) {
  if (!condition) {
    std::fprintf(stderr, "fuzz property broken: %s\n", message);
    std::abort();
  }
}

// A new folder under the system's temporary folder for the files a target works on, removed
// with its content when the fuzzer exits.
inline const std::filesystem::path& CreatePrivateFolder(const std::string& prefix) {
  static std::filesystem::path folder;
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return folder;
}
