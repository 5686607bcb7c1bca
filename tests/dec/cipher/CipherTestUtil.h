#pragma once
// Helpers of the cipher tests: exact exception checks; the hexadecimal and OpenSSL helpers
// of the shared support.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "dec/core/DECTypes.h"
#include "support/CipherOracles.h"
#include "support/TestSupport.h"

// Runs f and checks that it throws exactly E with exactly this message.
template <typename E, typename F>
void ExpectError(F&& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception; expected " << typeid(E).name() << ": " << message;
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(typeid(e).name()), std::string(typeid(E).name())) << e.what();
    EXPECT_EQ(std::string(e.what()), message);
  }
}
