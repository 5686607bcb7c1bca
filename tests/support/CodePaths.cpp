/*
 * Saves both path switches, calls the body under each setting from the fastest path to the
 * portable one, then restores the saved values, so a setting the caller had forced survives.
 */
#include "support/CodePaths.h"

#include "platform/CpuFeatures.h"

void ForEachCodePath(const std::function<void(const char* path)>& body) {
  const bool savedPortable = PortableForced(), savedHidden = Avx512Hidden();
  SetPortableForced(false);
  SetAvx512Hidden(false);
  body("hardware");
  if (DetectedCpuFeatures().AVX512VL) {
    SetAvx512Hidden(true);
    body("hardware below AVX-512");
    SetAvx512Hidden(false);
  }
  SetPortableForced(true);
  body("portable");
  SetPortableForced(savedPortable);
  SetAvx512Hidden(savedHidden);
}
