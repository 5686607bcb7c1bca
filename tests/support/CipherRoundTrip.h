#pragma once
// Class-level round trips of a cipher class: every block mode (cmGCM only for 16-byte
// blocks), every padding its block size allows, messages whole (EncodeBytes / DecodeBytes)
// and split into pieces (Encode / Decode, in place and into a separate buffer). Split
// encodings must equal the whole one.

#include <functional>
#include <vector>

#include "dec/cipher/DECCipherFormats.h"

struct TRoundTripOptions {
  // Runs on each new instance before Init (Rounds, Version, ...).
  std::function<void(TDECFormattedCipher&)> Setup;
  // Modes in which, by the class's design, a call into a separate buffer gives other bytes
  // than an in-place call (TCipher_2DES in cmECBx, cmCBCx and cmCTSx): only in-place
  // pieces are checked there.
  std::function<bool(TCipherMode)> OutOfPlaceDiffers;
  // A key length other than KeySize (0: KeySize).
  std::size_t KeyLength = 0;
};

inline TRoundTripOptions WithSetup(std::function<void(TDECFormattedCipher&)> setup) {
  TRoundTripOptions o;
  o.Setup = std::move(setup);
  return o;
}
inline TRoundTripOptions WithKeyLength(std::size_t length) {
  TRoundTripOptions o;
  o.KeyLength = length;
  return o;
}

void ExpectRoundTripsInAllModes(TDECCipherClass cls, const TRoundTripOptions& options = {});

// One cipher instance of Cls, set up and initialised for a message.
std::unique_ptr<TDECFormattedCipher> InitCipher(TDECCipherClass cls, const TBytes& key,
                                                TCipherMode mode, TPaddingMode padding,
                                                const TRoundTripOptions& options = {},
                                                const TBytes& iv = {});

// One block through the class in cmECBx, in place.
TBytes ClassBlock(TDECCipherClass cls, const TBytes& key, const TBytes& block, bool encrypt,
                  const TRoundTripOptions& options = {});

// Key lengths 1 ... Max, for the class tests of shorter keys.
inline std::vector<std::size_t> KeyLengthsUpTo(std::size_t max) {
  std::vector<std::size_t> v;
  for (std::size_t i = 1; i <= max; ++i) v.push_back(i);
  return v;
}
// Key zero-padded (or cut) to Length bytes.
inline TBytes ZeroPadded(TBytes key, std::size_t length) {
  key.resize(length, 0);
  return key;
}
