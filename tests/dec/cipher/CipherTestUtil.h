#pragma once
#include "support/TestSupport.h"
// Helpers of the cipher tests: exact exception checks, OpenSSL mode oracles.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <typeinfo>

#include "dec/cipher/DECTypes.h"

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

// One OpenSSL pass without padding (the data length must suit the mode).
TBytes OpenSSLCrypt(const EVP_CIPHER* cipher, const TBytes& key, const TBytes& iv,
                    const TBytes& data, bool encrypt);
