#include "support/CipherClassChecks.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/Exceptions.h"
#include "support/TestSupport.h"

TDECCipherClass CipherClassNamed(const char* name) {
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

namespace {

struct TRun {
  TDECCipherClass cls;
  const TCipherSetup& setup;
  TCipherMode mode;
  TBytes key, iv;

  std::unique_ptr<TDECFormattedCipher> Make(TPaddingMode padding) const {
    auto c = CreateFormattedCipher(cls);
    if (setup) setup(*c);
    c->SetMode(mode);
    c->Init(key, iv, 0xFF, padding);
    return c;
  }

  // Encode or Decode of Data in the given pieces (the rest in a last call), Dest separate
  // from Source unless InPlace.
  TBytes Pieces(TDECFormattedCipher& c, const TBytes& data, const std::vector<std::size_t>& pieces,
                bool encode, bool inPlace) const {
    TBytes out = inPlace ? data : TBytes(data.size());
    const std::uint8_t* source = inPlace ? out.data() : data.data();
    std::size_t at = 0;
    auto step = [&](std::size_t n) {
      if (n == 0) return;
      const auto size = static_cast<std::int32_t>(n);
      encode ? c.Encode(source + at, out.data() + at, size)
             : c.Decode(source + at, out.data() + at, size);
      at += n;
    };
    for (std::size_t n : pieces) step(n);
    step(data.size() - at);
    return out;
  }
};

bool IsStream(const TCipherContext& c) { return CipherTypeHas(c.CipherType, ctStream); }

}  // namespace

void ExpectRoundTripsInEveryMode(TDECCipherClass cls, const TCipherSetup& setup) {
  const TCipherContext context = cls->Context();
  const auto buffer = static_cast<std::size_t>(context.BufferSize);
  const std::vector<TPaddingMode> paddings =
      IsStream(context) ? std::vector<TPaddingMode>{pmNone}
                        : std::vector<TPaddingMode>{pmNone,       pmPKCS5,    pmPKCS7,
                                                    pmANSI_X9_23, pmISO10126, pmISO7816};
  std::mt19937 gen(7);
  std::uint32_t seed = 1;
  for (int m = cmCTSx; m <= cmGCM; ++m) {
    const auto mode = static_cast<TCipherMode>(m);
    if (mode == cmGCM && context.BlockSize != 16) continue;
    const TRun run{cls, setup, mode,
                   RandomTestBytes(static_cast<std::size_t>(context.KeySize), seed++),
                   RandomTestBytes(buffer, seed++)};
    // Calls cover whole buffers where a partial one would end the message, and whole
    // blocks in cmECBx, which refuses anything else.
    const std::size_t granule = mode == cmCBCx || mode == cmCTSx ? buffer
                                : mode == cmECBx ? static_cast<std::size_t>(context.BlockSize)
                                                 : 1;
    for (const TPaddingMode padding : paddings) {
      if (padding == pmPKCS5 && context.BlockSize != 8) continue;
      for (const std::size_t length : {std::size_t{0}, std::size_t{1}, buffer - 1, buffer,
                                       buffer + 1, 3 * buffer + 5, std::size_t{517}}) {
        if (padding == pmNone && mode == cmECBx && length % granule != 0) continue;
        SCOPED_TRACE(testing::Message() << cls->Name << " " << CipherModeName(mode) << " "
                                        << PaddingModeName(padding) << " length " << length);
        const TBytes data = RandomTestBytes(length, seed++);
        const auto c = run.Make(padding);
        const TBytes encoded = c->EncodeBytes(data);
        const TBytes tag = mode == cmGCM ? c->CalculatedAuthenticationResult() : TBytes{};
        c->Done();
        // (In cmGCM the counter runs on into the next message; ISO 10126 pads at random.)
        if (mode != cmGCM && padding != pmISO10126) {
          ASSERT_EQ(c->EncodeBytes(data), encoded) << "after Done";
        }
        const auto d = run.Make(padding);
        ASSERT_EQ(d->DecodeBytes(encoded), data);
        if (mode == cmGCM) {
          ASSERT_EQ(d->CalculatedAuthenticationResult(), tag);
        }
        if (padding != pmNone || length == 0) continue;

        std::vector<std::size_t> pieces;
        for (std::size_t used = 0;;) {
          std::size_t n = gen() % (2 * buffer + 3);
          n -= n % granule;
          if (used + n >= length) break;
          pieces.push_back(n);
          used += n;
        }
        for (const bool inPlace : {false, true}) {
          SCOPED_TRACE(inPlace ? "in place" : "out of place");
          ASSERT_EQ(run.Pieces(*run.Make(pmNone), data, {}, true, inPlace), encoded);
          ASSERT_EQ(run.Pieces(*run.Make(pmNone), encoded, {}, false, inPlace), data);
          if (mode == cmGCM) continue;  // every call of a GCM pass carries its own tag
          ASSERT_EQ(run.Pieces(*run.Make(pmNone), data, pieces, true, inPlace), encoded)
              << "in pieces";
          ASSERT_EQ(run.Pieces(*run.Make(pmNone), encoded, pieces, false, inPlace), data)
              << "in pieces";
        }
      }
    }
  }
}
