#include "platform/CpuFeatures.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

enum class TExtension { AesNi, Pclmul, ShaNi };

bool Detect(TExtension extension) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // may run before the CPU model is initialised by the runtime
  if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("sse4.1")) return false;
  switch (extension) {
    case TExtension::AesNi:
      return __builtin_cpu_supports("aes");
    case TExtension::Pclmul:
      return __builtin_cpu_supports("pclmul");
    case TExtension::ShaNi: {
      // Not every compiler knows "sha" for __builtin_cpu_supports; CPUID leaf 7 tells.
      unsigned a = 0, b = 0, c = 0, d = 0;
      return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
    }
  }
#endif
  (void)extension;
  return false;
}

}  // namespace

bool PortablePathsForced() {
  const char* value = std::getenv("MORVEX_PORTABLE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool CpuHasAesNi() {
  static const bool has = Detect(TExtension::AesNi);
  return has && !PortablePathsForced();
}

bool CpuHasPclmul() {
  static const bool has = Detect(TExtension::Pclmul);
  return has && !PortablePathsForced();
}

bool CpuHasShaNi() {
  static const bool has = Detect(TExtension::ShaNi);
  return has && !PortablePathsForced();
}
