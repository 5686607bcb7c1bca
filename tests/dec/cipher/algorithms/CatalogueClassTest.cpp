/*
 * Runs one parameterized test over ten cipher classes. Each case pairs a class name with the
 * context that class must announce; the test resolves the name to a class, compares the contexts,
 * then runs round trips in all modes. Adding a class means adding one row to the list.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/CipherClassChecks.h"
#include "support/CipherRoundTrip.h"

namespace {

constexpr TCipherType kBlock = CipherTypeOf({ctBlock, ctSymmetric});

struct TClassCase {
  const char* Name;
  TCipherContext Context;
};

// Googletest finds this overload by argument-dependent lookup, so a failure shows the class name
// instead of a byte dump of the struct.
void PrintTo(const TClassCase& c, std::ostream* out) { *out << c.Name; }

class CatalogueClass : public testing::TestWithParam<TClassCase> {};

// The context a catalogue class announces, and its round trips through every mode.
TEST_P(CatalogueClass, ContextAndEveryMode) {
  const TDECCipherClass cls = CipherClassNamed(GetParam().Name);
  ExpectContext(cls, GetParam().Context);
  ExpectRoundTripsInAllModes(cls);
}

INSTANTIATE_TEST_SUITE_P(
    Ciphers, CatalogueClass,
    testing::Values(TClassCase{"TCipher_Blowfish", {56, 8, 8, 4168, false, 1, 1, kBlock}},
                    TClassCase{"TCipher_Cast128", {16, 8, 8, 128, false, 12, 16, kBlock}},
                    TClassCase{"TCipher_Cast256", {32, 16, 16, 384, false, 1, 1, kBlock}},
                    TClassCase{"TCipher_IDEA", {16, 8, 8, 208, false, 1, 1, kBlock}},
                    TClassCase{"TCipher_Mars", {56, 16, 16, 160, false, 1, 1, kBlock}},
                    TClassCase{
                        "TCipher_RC4",
                        {256, 1, 16, 258, true, 1, 1, CipherTypeOf({ctStream, ctSymmetric})}},
                    TClassCase{"TCipher_RC6", {256, 16, 16, 272, false, 16, 24, kBlock}},
                    TClassCase{"TCipher_Square", {16, 16, 16, 288, false, 1, 1, kBlock}},
                    TClassCase{"TCipher_3Way", {12, 12, 12, 120, false, 1, 1, kBlock}},
                    TClassCase{"TCipher_Twofish", {32, 16, 16, 4256, false, 1, 1, kBlock}}),
    [](const testing::TestParamInfo<TClassCase>& testCase) {
      // Test names may hold only letters, digits and underscores. sizeof counts the terminating
      // null, so 9 - 1 = 8 characters are dropped and "TCipher_3Way" becomes "3Way".
      return std::string(testCase.param.Name).substr(sizeof "TCipher_" - 1);
    });

}  // namespace
