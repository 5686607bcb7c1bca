/*
 * Derives the XOR sequences of the old ciphers: 2.0, 2.1 and 2.2 count upwards from a start value,
 * 3.2 shifts the password by one byte. The sequence then goes to the inherited InitWithSequence.
 * The 3.0 class only gets its class definition here, since it keeps the inherited DoInit.
 */
#include "legacy/MorvexOldCiphers.h"

#include <cstring>
#include <string_view>

#include "dec/core/DECSecretBytes.h"
#include "platform/Convert.h"

DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvex20, TCipher_HlxMorvexOldCipher,
                              &DECCreateInstance<TCipher_HlxMorvex20>);
DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvex21, TCipher_HlxMorvexOldCipher,
                              &DECCreateInstance<TCipher_HlxMorvex21>);
DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvex22, TCipher_HlxMorvexOldCipher,
                              &DECCreateInstance<TCipher_HlxMorvex22>);
DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvex30, TCipher_HlxMorvexOldCipher,
                              &DECCreateInstance<TCipher_HlxMorvex30>);
DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvex32, TCipher_HlxMorvexOldCipher,
                              &DECCreateInstance<TCipher_HlxMorvex32>);

namespace {

constexpr std::size_t kCountingLength = 256;

// The 256 bytes First, First + 1, ... counted modulo 256.
TSecretBytes CountingSequence(std::int32_t first) {
  TSecretBytes sequence(kCountingLength);
  // The uint8_t cast does the wrapping: from 250 the bytes run 250 to 255, then 0 to 249. A start
  // of 256 becomes 0.
  for (std::size_t j = 0; j < kCountingLength; ++j)
    sequence[j] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(first) + j);
  return sequence;
}

// The key material as decimal text, 1 to UpperLimit.
std::int32_t KeyNumber(const void* key, std::int32_t size, std::int32_t upperLimit) {
  constexpr std::int32_t kLowerLimit = 1;
  // Without a positive size the key pointer is not used.
  const std::string_view text =
      size > 0 ? std::string_view(static_cast<const char*>(key), static_cast<std::size_t>(size))
               : std::string_view();
  // Text that is not a number becomes 0, just below the limit, so the range check refuses it with
  // the same message.
  const std::int32_t number = StrToIntDef(text, kLowerLimit - 1);
  if (number < kLowerLimit || number > upperLimit)
    throw EDECException::CreateFmt("Key must be a number between %d and %d", kLowerLimit,
                                   upperLimit);
  return number;
}

}  // namespace

TCipherContext TCipher_HlxMorvex20::Context() {
  TCipherContext context = TCipher_RepeatingXorSequence::Context();
  context.KeySize = 0;
  return context;
}

// Both parameters are ignored, so whatever key is passed the sequence is the same.
void TCipher_HlxMorvex20::DoInit(const void*, std::int32_t) {
  InitWithSequence(CountingSequence(0));
}

void TCipher_HlxMorvex21::DoInit(const void* key, std::int32_t size) {
  InitWithSequence(CountingSequence(KeyNumber(key, size, 255)));
}

void TCipher_HlxMorvex22::DoInit(const void* key, std::int32_t size) {
  InitWithSequence(CountingSequence(KeyNumber(key, size, 256)));
}

void TCipher_HlxMorvex32::DoInit(const void* key, std::int32_t size) {
  // An empty key goes to the inherited DoInit: below, n - 1 would wrap round for size 0.
  if (size <= 0) {
    TCipher_HlxMorvexOldCipher::DoInit(key, size);
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(key);
  const auto n = static_cast<std::size_t>(size);
  TSecretBytes sequence(n);
  // "abcd" becomes "bcdd"; a one-byte key copies nothing here and stays as it is.
  std::memcpy(sequence.data(), bytes + 1, n - 1);
  sequence[n - 1] = bytes[n - 1];
  InitWithSequence(sequence);
}
