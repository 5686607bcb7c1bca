#pragma once
// Class-level round trips of a cipher class. Random data of lengths around one and a few
// buffers goes through every mode (cmGCM only for 16-byte blocks) and every padding the
// class's type and block size allow, with a random vector:
// - EncodeBytes then DecodeBytes gives the data back (in cmGCM with the same tag both
//   ways), and after Done the cipher repeats the ciphertext for the same message (but in
//   cmGCM, whose counter runs on, and with the random bytes of ISO 10126);
// - without padding, Encode in place, out of place and in pieces gives that ciphertext,
//   and Decode likewise gives the data back (pieces of whole buffers where a partial one
//   would end the message, of whole blocks in cmECBx).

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
