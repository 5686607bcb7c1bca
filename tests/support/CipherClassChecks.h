#pragma once
// Checks shared by the tests of the catalogue's cipher classes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dec/cipher/DECCipherFormats.h"
#include "support/BlockOracle.h"
#include "support/Raised.h"

// Runs on a new instance before its Init (to set Rounds and the like).
using TCipherSetup = std::function<void(TDECFormattedCipher&)>;

// The class by its full name among all announced classes; when absent it raises, which ends
// the test at once.
TDECCipherClass CipherClassNamed(const char* name);

// Each field of the class's context equals the expected one.
void ExpectContext(TDECCipherClass cls, const TCipherContext& expected);

// The class in cmECBx over whole buffers, one Init per call with the key as given.
BlockFunction ClassEcb(TDECCipherClass cls, const TCipherSetup& setup = {});

// DoEncode and DoDecode of class C, given a buffer of the wrong Size, raise the platform's
// assertion error naming both sizes.
template <class C>
void ExpectBlockSizeAssertion(std::int32_t wrongSize) {
  struct TExposed : C {
    void Encode1(void* b, std::int32_t n) { this->DoEncode(b, b, n); }
    void Decode1(void* b, std::int32_t n) { this->DoDecode(b, b, n); }
  } cipher;
  cipher.Init(TBytes(1, 0x42), TBytes{}, 0xFF, pmNone);
  std::uint8_t block[64] = {};
  const std::string expected = "Size of " + std::to_string(wrongSize) +
                               " does not equal block size of " +
                               std::to_string(C::Context().BlockSize);
  for (const bool encode : {true, false}) {
    ExpectError<EAssertionFailed>(
        [&] { encode ? cipher.Encode1(block, wrongSize) : cipher.Decode1(block, wrongSize); },
        expected);
  }
}
