#include "support/CipherRoundTrip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/TestSupport.h"

namespace {

constexpr TCipherMode kModes[] = {cmCTSx, cmCBCx, cmCFB8, cmCFBx, cmOFB8,
                                  cmOFBx, cmCFS8, cmCFSx, cmECBx, cmGCM};

bool WholeBlocksOnly(TCipherMode mode) { return mode == cmECBx; }
// Modes in which only the last piece of a message may end inside a block.
bool BlockPieces(TCipherMode mode) { return mode == cmECBx || mode == cmCBCx || mode == cmCTSx; }

// Encodes or decodes Data in pieces, in place or into a separate buffer.
TBytes RunSplit(TDECFormattedCipher& c, const TBytes& data, bool encode, bool inPlace,
                std::int32_t blockSize, bool blockPieces, std::uint32_t seed) {
  TBytes out = inPlace ? data : TBytes(data.size());
  std::uint32_t r = seed;
  for (std::size_t at = 0; at < data.size();) {
    r = r * 1103515245u + 12345u;
    std::size_t piece = 1 + (r >> 16) % static_cast<std::size_t>(2 * blockSize + 1);
    if (blockPieces) piece = static_cast<std::size_t>(blockSize) * (1 + (r >> 16) % 3);
    piece = std::min(piece, data.size() - at);
    const std::uint8_t* source = inPlace ? out.data() + at : data.data() + at;
    if (encode)
      c.Encode(source, out.data() + at, static_cast<std::int32_t>(piece));
    else
      c.Decode(source, out.data() + at, static_cast<std::int32_t>(piece));
    at += piece;
  }
  return out;
}

bool PaddingAvailable(TPaddingMode padding) {
  try {
    PaddingClassOf(padding);
    return true;
  } catch (const EDECCipherException&) {
    return false;
  }
}

}  // namespace

std::unique_ptr<TDECFormattedCipher> InitCipher(TDECCipherClass cls, const TBytes& key,
                                                TCipherMode mode, TPaddingMode padding,
                                                const TRoundTripOptions& options,
                                                const TBytes& iv) {
  auto c = CreateFormattedCipher(cls);
  if (options.Setup) options.Setup(*c);
  c->SetMode(mode);
  c->Init(key, iv, 0xFF, padding);
  return c;
}

void ExpectRoundTripsInAllModes(TDECCipherClass cls, const TRoundTripOptions& options) {
  const TCipherContext ctx = cls->Context();
  const std::int32_t bs = ctx.BlockSize;
  const TBytes key = RandomTestBytes(options.KeyLength ? options.KeyLength : ctx.KeySize, 11);
  const TBytes iv = RandomTestBytes(static_cast<std::size_t>(ctx.BufferSize), 12);
  std::uint32_t seed = 100;
  for (TCipherMode mode : kModes) {
    if (mode == cmGCM && bs != 16) continue;
    const bool outOfPlaceDiffers = options.OutOfPlaceDiffers && options.OutOfPlaceDiffers(mode);
    SCOPED_TRACE(testing::Message() << cls->Name << " " << CipherModeName(mode));
    // Whole messages with every padding.
    for (TPaddingMode padding : {pmNone, pmPKCS5, pmPKCS7, pmANSI_X9_23, pmISO10126, pmISO7816}) {
      if (padding == pmPKCS5 && bs != 8) continue;  // PKCS #5 is defined for 8-byte blocks
      if (!PaddingAvailable(padding)) continue;
      if (mode == cmGCM && padding != pmNone) continue;
      if (outOfPlaceDiffers) continue;  // EncodeBytes and DecodeBytes work out of place
      for (std::size_t length : {std::size_t{1}, std::size_t(bs), std::size_t(2 * bs + 3)}) {
        if (padding == pmNone && WholeBlocksOnly(mode)) length = static_cast<std::size_t>(bs) * 2;
        const TBytes data = RandomTestBytes(length, ++seed);
        const TBytes encoded = InitCipher(cls, key, mode, padding, options, iv)->EncodeBytes(data);
        ASSERT_EQ(InitCipher(cls, key, mode, padding, options, iv)->DecodeBytes(encoded), data)
            << PaddingModeName(padding) << " length " << length;
      }
    }
    if (mode == cmGCM) continue;
    // Split messages without padding, in place and out of place.
    const std::size_t length = static_cast<std::size_t>(5 * bs) + (WholeBlocksOnly(mode) ? 0 : 3);
    const TBytes data = RandomTestBytes(length, ++seed);
    const TBytes whole = InitCipher(cls, key, mode, pmNone, options, iv)->EncodeBytes(data);
    for (bool inPlace : {true, false}) {
      if (!inPlace && outOfPlaceDiffers) continue;
      auto enc = InitCipher(cls, key, mode, pmNone, options, iv);
      const TBytes split = RunSplit(*enc, data, true, inPlace, bs, BlockPieces(mode), ++seed);
      if (!outOfPlaceDiffers) {
        ASSERT_EQ(split, whole) << "in place " << inPlace;
      }
      auto dec = InitCipher(cls, key, mode, pmNone, options, iv);
      ASSERT_EQ(RunSplit(*dec, split, false, inPlace, bs, BlockPieces(mode), ++seed), data)
          << "in place " << inPlace;
      // After Done the same instance repeats the message.
      enc->Done();
      ASSERT_EQ(RunSplit(*enc, data, true, inPlace, bs, BlockPieces(mode), seed), split);
    }
  }
}

TBytes ClassBlock(TDECCipherClass cls, const TBytes& key, const TBytes& block, bool encrypt,
                  const TRoundTripOptions& options) {
  auto c = InitCipher(cls, key, cmECBx, pmNone, options);
  TBytes out = block;
  if (encrypt)
    c->Encode(out.data(), out.data(), static_cast<std::int32_t>(out.size()));
  else
    c->Decode(out.data(), out.data(), static_cast<std::int32_t>(out.size()));
  return out;
}
