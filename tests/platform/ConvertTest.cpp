/*
 * Checks that StrToIntDef converts a text only if all of it is a signed decimal 32-bit number, and
 * otherwise returns the given default.
 */
#include <gtest/gtest.h>

#include "platform/Convert.h"

namespace {

TEST(StrToIntDef, AcceptsOnlyWholeSignedDecimalIntegersIn32Bits) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+9", 9},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -1},
      {"", -1},
      {"x", -1},
      {"12x", -1},
      {" 5", -1},
      {"5 ", -1},
      {"+-5", -1},
      {"--5", -1},
      {"+", -1},
      {"-", -1},
      {"0x10", -1},
      {"1.5", -1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(StrToIntDef(text, -1), value) << text;
  // A second default shows that the -1 above came from the argument.
  EXPECT_EQ(StrToIntDef("no", 99), 99);
}

}  // namespace
