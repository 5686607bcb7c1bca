// The start of every fuzz program without one of its own: the library's generator and the
// old formats' ciphers, installed as the tools install them.

#include "dec/hash/DECRandomPool.h"
#include "legacy/MorvexLegacyRegistration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallRandomPool();
  RegisterLegacyCiphers();
  return 0;
}
