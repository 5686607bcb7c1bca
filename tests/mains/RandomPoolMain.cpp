// The main of the test programs of dec/hash and above: they draw salts, vectors and
// temporary names from the library's own generator, as the tools do.

#include <gtest/gtest.h>

#include "dec/hash/DECRandomPool.h"

int main(int argc, char** argv) {
  InstallRandomPool();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
