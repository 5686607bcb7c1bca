/*
 * Checks that a cipher class decodes what it encoded, over its modes, paddings and a range of
 * message lengths. For each mode one key and one IV are drawn, and every instance made for that
 * mode starts from them. The encoding of the whole message is the reference: unpadded messages are
 * then encoded and decoded again in one call and in random pieces, in place and out of place, and
 * must give the same bytes.
 */
#include "support/CipherRoundTrip.h"

#include <gtest/gtest.h>

#include <random>

#include "support/TestSupport.h"

namespace {

// Encode or Decode of Data in the given pieces (the rest in a last call), Dest separate from
// Source unless InPlace.
TBytes Pieces(TDECFormattedCipher& c, const TBytes& data, const std::vector<std::size_t>& pieces,
              bool encode, bool inPlace) {
  // In place, the output starts as a copy of the data and also serves as the source, so each call
  // overwrites what it reads. The pieces must not add up to more than the data, as the last call
  // takes the difference.
  TBytes out = inPlace ? data : TBytes(data.size());
  const std::uint8_t* source = inPlace ? out.data() : data.data();
  std::size_t at = 0;
  auto step = [&](std::size_t n) {
    // Empty pieces are skipped, so empty data leads to no cipher call.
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

bool IsStream(const TCipherContext& c) { return CipherTypeHas(c.CipherType, ctStream); }

}  // namespace

std::unique_ptr<TDECFormattedCipher> InitCipher(TDECCipherClass cls, const TBytes& key,
                                                TCipherMode mode, TPaddingMode padding,
                                                const TRoundTripOptions& options,
                                                const TBytes& iv) {
  auto c = CreateFormattedCipher(cls);
  // Setup and mode come before Init, so that Init already sees settings such as the rounds.
  if (options.Setup) options.Setup(*c);
  c->SetMode(mode);
  c->Init(key, iv, 0xFF, padding);
  return c;
}

void ExpectRoundTripsInAllModes(TDECCipherClass cls, const TRoundTripOptions& options) {
  const TCipherContext context = cls->Context();
  const auto buffer = static_cast<std::size_t>(context.BufferSize);
  const std::size_t keyLength =
      options.KeyLength ? options.KeyLength : static_cast<std::size_t>(context.KeySize);
  const std::vector<TPaddingMode> paddings =
      IsStream(context) ? std::vector<TPaddingMode>{pmNone}
                        : std::vector<TPaddingMode>{pmNone,       pmPKCS5,    pmPKCS7,
                                                    pmANSI_X9_23, pmISO10126, pmISO7816};
  // Fixed seeds repeat the same piece lengths and test data on each run, so a failure can be
  // reproduced.
  std::mt19937 gen(7);
  std::uint32_t seed = 1;
  for (int m = cmCTSx; m <= cmGCM; ++m) {
    const auto mode = static_cast<TCipherMode>(m);
    // GCM is defined for 16-byte blocks.
    if (mode == cmGCM && context.BlockSize != 16) continue;
    const bool outOfPlaceDiffers = options.OutOfPlaceDiffers && options.OutOfPlaceDiffers(mode);
    const TBytes key = RandomTestBytes(keyLength, seed++);
    const TBytes iv = RandomTestBytes(buffer, seed++);
    auto make = [&](TPaddingMode padding) {
      return InitCipher(cls, key, mode, padding, options, iv);
    };
    // Whole messages go through EncodeBytes / DecodeBytes, which work out of place, or, where
    // that gives other bytes, through one call in place (and without padding).
    auto whole = [&](TDECFormattedCipher& c, const TBytes& data, bool encode) {
      if (outOfPlaceDiffers) return Pieces(c, data, {}, encode, true);
      return encode ? c.EncodeBytes(data) : c.DecodeBytes(data);
    };
    // Calls cover whole buffers where a partial one would end the message, and whole
    // blocks in cmECBx, which refuses anything else.
    const std::size_t granule = mode == cmCBCx || mode == cmCTSx ? buffer
                                : mode == cmECBx ? static_cast<std::size_t>(context.BlockSize)
                                                 : 1;
    for (const TPaddingMode padding : paddings) {
      // PKCS #5 padding is defined for 8-byte blocks; PKCS #7 covers the other sizes.
      if (padding == pmPKCS5 && context.BlockSize != 8) continue;
      // The in-place route returns as many bytes as it was given, which leaves no room for
      // padding.
      if (padding != pmNone && outOfPlaceDiffers) continue;
      // With a buffer of 16 the lengths are 0, 1, 15, 16, 17, 53 and 517: the edges of one buffer,
      // then messages over several buffers with a partial end.
      for (const std::size_t length : {std::size_t{0}, std::size_t{1}, buffer - 1, buffer,
                                       buffer + 1, 3 * buffer + 5, std::size_t{517}}) {
        if (padding == pmNone && mode == cmECBx && length % granule != 0) continue;
        SCOPED_TRACE(testing::Message() << cls->Name << " " << CipherModeName(mode) << " "
                                        << PaddingModeName(padding) << " length " << length);
        const TBytes data = RandomTestBytes(length, seed++);
        const auto c = make(padding);
        const TBytes encoded = whole(*c, data, true);
        const TBytes tag = mode == cmGCM ? c->CalculatedAuthenticationResult() : TBytes{};
        c->Done();
        // (In cmGCM the counter runs on into the next message; ISO 10126 pads at random.)
        if (mode != cmGCM && padding != pmISO10126) {
          // Encodes again on the same instance without a new Init, which shows that Done brought
          // it back to its starting state.
          ASSERT_EQ(whole(*c, data, true), encoded) << "after Done";
        }
        // A fresh instance decodes, so nothing left over in the encoder can help it.
        const auto d = make(padding);
        ASSERT_EQ(whole(*d, encoded, false), data);
        if (mode == cmGCM) {
          ASSERT_EQ(d->CalculatedAuthenticationResult(), tag);
        }
        if (padding != pmNone || length == 0) continue;

        std::vector<std::size_t> pieces;
        // Draws run from 0 to twice the buffer plus 2 and are rounded down to the granule. With a
        // buffer of 16, CBC and length 53, draws of 20 and 34 become 16 and 32; a further 17
        // becomes 16 and would pass the end, so the loop stops and the last call gets 5 bytes.
        // Stopping on equality too keeps that last call from being empty.
        for (std::size_t used = 0;;) {
          std::size_t n = gen() % (2 * buffer + 3);
          n -= n % granule;
          if (used + n >= length) break;
          pieces.push_back(n);
          used += n;
        }
        for (const bool inPlace : {false, true}) {
          if (!inPlace && outOfPlaceDiffers) continue;
          SCOPED_TRACE(inPlace ? "in place" : "out of place");
          ASSERT_EQ(Pieces(*make(pmNone), data, {}, true, inPlace), encoded);
          ASSERT_EQ(Pieces(*make(pmNone), encoded, {}, false, inPlace), data);
          if (mode == cmGCM) continue;  // every call of a GCM pass carries its own tag
          ASSERT_EQ(Pieces(*make(pmNone), data, pieces, true, inPlace), encoded) << "in pieces";
          ASSERT_EQ(Pieces(*make(pmNone), encoded, pieces, false, inPlace), data) << "in pieces";
        }
      }
    }
  }
}

TBytes ClassBlock(TDECCipherClass cls, const TBytes& key, const TBytes& block, bool encrypt,
                  const TRoundTripOptions& options) {
  // No IV is given, as ECB does not chain. The block is transformed in place in a copy, and it has
  // to be whole blocks because this mode refuses other sizes.
  auto c = InitCipher(cls, key, cmECBx, pmNone, options);
  TBytes out = block;
  if (encrypt)
    c->Encode(out.data(), out.data(), static_cast<std::int32_t>(out.size()));
  else
    c->Decode(out.data(), out.data(), static_cast<std::int32_t>(out.size()));
  return out;
}
