// The main of the test programs of the old formats and above: the library's generator and
// the old formats' ciphers, installed as the tools install them.

#include <gtest/gtest.h>

#include "dec/hash/DECRandomPool.h"
#include "legacy/MorvexLegacyRegistration.h"

int main(int argc, char** argv) {
  InstallRandomPool();
  RegisterLegacyCiphers();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
