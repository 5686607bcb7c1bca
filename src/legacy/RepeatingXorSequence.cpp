#include "legacy/RepeatingXorSequence.h"

#include <algorithm>
#include <cstring>

DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_RepeatingXorSequence, TDECFormattedCipher, nullptr);
DEC_DEFINE_XOR_SEQUENCE_CLASS(TCipher_HlxMorvexOldCipher, TCipher_RepeatingXorSequence, nullptr);

namespace {
constexpr std::size_t kMinRun = 64;
}

TCipherContext TCipher_RepeatingXorSequence::Context() {
  return {2147483647, 1, 1, 0, false, 1, 1, CipherTypeOf({ctStream, ctSymmetric})};
}

// Giving the storage back wipes it.
void TCipher_RepeatingXorSequence::WipeSequence() { TSecretBytes().swap(FKey); }

void TCipher_RepeatingXorSequence::WipeBuffers() {
  WipeSequence();
  TDECFormattedCipher::WipeBuffers();
}

void TCipher_RepeatingXorSequence::DoInit(const void* key, std::int32_t size) {
  WipeSequence();
  if (size <= 0) return;
  // A short sequence is stored repeated, so the XOR runs over at least kMinRun bytes at a
  // time; a whole number of repetitions keeps every position's byte.
  const auto* bytes = static_cast<const std::uint8_t*>(key);
  const auto length = static_cast<std::size_t>(size);
  const std::size_t repetitions = (kMinRun + length - 1) / length;
  FKey.resize(length * repetitions);
  for (std::size_t r = 0; r < repetitions; ++r)
    std::memcpy(FKey.data() + r * length, bytes, length);
  FKeyPos = FKey.size() - 1;
}

void TCipher_RepeatingXorSequence::InitWithSequence(TByteView sequence) {
  TCipher_RepeatingXorSequence::DoInit(sequence.data(), static_cast<std::int32_t>(sequence.size()));
}

// The rewind happens here rather than in the first encryption after Done: the modes that
// run a byte at a time would otherwise restart the sequence at every byte of that call,
// and a message cut into different pieces would no longer decrypt. Done's own feedback
// encryption meets sequence byte 0, as the first byte of a new message would.
void TCipher_RepeatingXorSequence::Done() {
  if (State() == csDone) return;
  FKeyPos = 0;
  TDECFormattedCipher::Done();
  FKeyPos = 0;
}

void TCipher_RepeatingXorSequence::DoEncode(const void* source, void* dest, std::int32_t size) {
  if (size <= 0) return;
  const auto* in = static_cast<const std::uint8_t*>(source);
  auto* out = static_cast<std::uint8_t*>(dest);
  const auto count = static_cast<std::size_t>(size);
  if (FKey.empty()) {
    if (in != out) std::memmove(out, in, count);
    return;
  }
  // Runs up to the end of the sequence, so the inner loop has no wrap test.
  const std::size_t length = FKey.size();
  const std::uint8_t* key = FKey.data();
  std::size_t pos = FKeyPos;
  for (std::size_t i = 0; i < count;) {
    const std::size_t run = std::min(count - i, length - pos);
    for (std::size_t j = 0; j < run; ++j) out[i + j] = in[i + j] ^ key[pos + j];
    i += run;
    pos += run;
    if (pos == length) pos = 0;
  }
  FKeyPos = pos;
}

void TCipher_RepeatingXorSequence::DoDecode(const void* source, void* dest, std::int32_t size) {
  DoEncode(source, dest, size);
}
