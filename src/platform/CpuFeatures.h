#pragma once
// Run-time CPU detection for the hardware fast paths. Every fast path has a portable twin;
// MORVEX_PORTABLE=1 in the environment (or SetPortableForced in tests) selects the twins.
// Tests and benchmarks may also hide the AVX-512 features alone, so that the paths written
// for processors without them run on one that has them.

struct TCpuFeatures {
  bool SSSE3 = false;
  bool SSE41 = false;
  bool AVX2 = false;  // only when the operating system saves the YMM registers
  bool BMI1 = false;
  bool BMI2 = false;
  bool AVX512VL = false;  // AVX-512 F and VL, only when the operating system saves the ZMM state
  bool AVX512BW = false;  // as AVX512VL
  bool VAES = false;      // AES rounds on whole vectors (YMM and, with AVX-512, ZMM)
  bool VPCLMULQDQ = false;
  bool AESNI = false;
  bool PCLMULQDQ = false;
  bool SHANI = false;
};

// What the processor offers, detected once.
const TCpuFeatures& DetectedCpuFeatures();
// What fast paths may use now: the detected features, or none while portable is forced.
const TCpuFeatures& CpuFeatures();
bool PortableForced();
void SetPortableForced(bool forced);
bool Avx512Hidden();
void SetAvx512Hidden(bool hidden);
