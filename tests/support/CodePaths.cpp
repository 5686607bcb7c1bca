#include "support/CodePaths.h"

#include "platform/CpuFeatures.h"

void ForEachCodePath(const std::function<void(const char* path)>& body) {
  const bool saved = PortableForced();
  SetPortableForced(false);
  body("hardware");
  SetPortableForced(true);
  body("portable");
  SetPortableForced(saved);
}
