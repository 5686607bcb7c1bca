// Shared by every fuzz program: inputs that write files draw temporary names from the
// library's generator, which the tools install at start.

#include "dec/hash/DECRandomPool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallRandomPool();
  return 0;
}
