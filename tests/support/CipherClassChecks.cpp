/*
 * Looks up cipher classes by name, compares their contexts and wraps a class as a block function,
 * so that it can be run against an oracle.
 */
#include "support/CipherClassChecks.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

TDECCipherClass CipherClassNamed(const char* name) {
  // The cast is unchecked, so the name has to be that of a cipher class.
  const auto* cls = static_cast<TDECCipherClass>(FindKnownClass(name));
  Assert(cls != nullptr, (std::string(name) + " is not linked").c_str());
  return cls;
}

void ExpectContext(TDECCipherClass cls, const TCipherContext& expected) {
  const TCipherContext c = cls->Context();
  SCOPED_TRACE(cls->Name);
  EXPECT_EQ(c.KeySize, expected.KeySize);
  EXPECT_EQ(c.BlockSize, expected.BlockSize);
  EXPECT_EQ(c.BufferSize, expected.BufferSize);
  EXPECT_EQ(c.AdditionalBufferSize, expected.AdditionalBufferSize);
  EXPECT_EQ(c.NeedsAdditionalBufferBackup, expected.NeedsAdditionalBufferBackup);
  EXPECT_EQ(c.MinRounds, expected.MinRounds);
  EXPECT_EQ(c.MaxRounds, expected.MaxRounds);
  EXPECT_EQ(c.CipherType, expected.CipherType);
}

BlockFunction ClassEcb(TDECCipherClass cls, const TCipherSetup& setup) {
  // The class and setup are captured by value, so the function may outlive the arguments it was
  // made from. A new instance per call keeps chaining state and keys from one call out of the
  // next.
  return [cls, setup](const TBytes& key, const TBytes& data, bool encrypt) {
    const auto cipher = CreateFormattedCipher(cls);
    if (setup) setup(*cipher);
    cipher->SetMode(cmECBx);
    cipher->Init(key.data(), static_cast<std::int32_t>(key.size()), nullptr, 0, 0xFF, pmNone);
    TBytes out(data.size());
    const auto size = static_cast<std::int32_t>(data.size());
    encrypt ? cipher->Encode(data.data(), out.data(), size)
            : cipher->Decode(data.data(), out.data(), size);
    return out;
  };
}
