/*
 * Reads CPUID once and hands out one of three fixed feature sets: all detected, those without
 * AVX-512, or none. Two process-wide flags pick the set at each call of CpuFeatures, so a change
 * shows from the next call on; the portable flag is tested first and wins.
 */
#include "platform/CpuFeatures.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

TCpuFeatures Detect() {
  TCpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return f;
  f.SSSE3 = (c & bit_SSSE3) != 0;
  f.SSE41 = (c & bit_SSE4_1) != 0;
  f.AESNI = (c & bit_AES) != 0;
  f.PCLMULQDQ = (c & bit_PCLMUL) != 0;
  bool ymmSaved = false;
  bool zmmSaved = false;
  // xgetbv is an illegal instruction unless OSXSAVE is set, so this test must come first.
  if ((c & bit_OSXSAVE) != 0 && (c & bit_AVX) != 0) {
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    // Bits 1 and 2 say that the system saves the XMM and YMM state. Without that, AVX instructions
    // fault even where CPUID lists them.
    ymmSaved = (lo & 0x6) == 0x6;
    zmmSaved = (lo & 0xE6) == 0xE6;  // opmask and both ZMM halves as well
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
    f.AVX2 = ymmSaved && (b & bit_AVX2) != 0;
    f.BMI1 = (b & bit_BMI) != 0;
    f.BMI2 = (b & bit_BMI2) != 0;
    f.AVX512VL = zmmSaved && (b & bit_AVX512F) != 0 && (b & bit_AVX512VL) != 0;
    f.AVX512BW = f.AVX512VL && (b & bit_AVX512BW) != 0;
    f.VAES = ymmSaved && (c & bit_VAES) != 0;
    f.VPCLMULQDQ = ymmSaved && (c & bit_VPCLMULQDQ) != 0;
    f.SHANI = (b & bit_SHA) != 0;
  }
#endif
  return f;
}

bool PortableFromEnvironment() {
  const char* value = std::getenv("MORVEX_PORTABLE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool& PortableFlag() {
  // The environment is read on first use only; SetPortableForced then overwrites the stored value.
  static bool forced = PortableFromEnvironment();
  return forced;
}

bool& Avx512HiddenFlag() {
  static bool hidden = false;
  return hidden;
}

// VAES and VPCLMULQDQ stay as detected, since their YMM forms need no AVX-512.
TCpuFeatures WithoutAvx512(TCpuFeatures f) {
  f.AVX512VL = false;
  f.AVX512BW = false;
  return f;
}

}  // namespace

const TCpuFeatures& DetectedCpuFeatures() {
  static const TCpuFeatures detected = Detect();
  return detected;
}

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures none;
  static const TCpuFeatures belowAvx512 = WithoutAvx512(DetectedCpuFeatures());
  if (PortableFlag()) return none;
  return Avx512HiddenFlag() ? belowAvx512 : DetectedCpuFeatures();
}

bool PortableForced() { return PortableFlag(); }
void SetPortableForced(bool forced) { PortableFlag() = forced; }
bool Avx512Hidden() { return Avx512HiddenFlag(); }
void SetAvx512Hidden(bool hidden) { Avx512HiddenFlag() = hidden; }
