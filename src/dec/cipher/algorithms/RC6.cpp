/*
 * Puts the RC6 functions behind the cipher class. DoInit settles the round count and builds the
 * schedule in the additional buffer; the block methods read words and count from there, so Init
 * has to come first.
 */
#include "dec/cipher/algorithms/RC6.h"

#include <cstring>

#include "dec/core/DECUtil.h"

DEC_DEFINE_CIPHER_CLASS(TCipher_RC6, TDECFormattedCipher);

// The schedule sits three 16-byte registers into the cipher's 16-aligned data.
static_assert(sizeof(rc6::Schedule) <= 272 && 3 * 16 % alignof(rc6::Schedule) == 0);

// The schedule takes 212 of the 272 bytes: 52 words and the round count.
TCipherContext TCipher_RC6::Context() {
  return BlockCipherContext(256, 16, 272, rc6::kMinRounds, rc6::kMaxRounds);
}

void TCipher_RC6::SetRounds(std::int32_t rounds) {
  if (FState != csNew && FState != csInitialized && FState != csDone) Done();
  FRounds = rounds;
}

bool TCipher_RC6::SetRoundsProperty(std::int32_t rounds) {
  SetRounds(rounds);
  return true;
}

void TCipher_RC6::DoInit(const void* key, std::int32_t size) {
  // Zero is tested before the lower bound, which would otherwise turn it into 16 instead of the
  // default.
  if (FRounds == 0)
    FRounds = rc6::kDefaultRounds;
  else if (FRounds < rc6::kMinRounds)
    FRounds = rc6::kMinRounds;
  else if (FRounds > rc6::kMaxRounds)
    FRounds = rc6::kMaxRounds;
  std::uint8_t padded[rc6::kMaxKeySize] = {};
  if (const std::size_t n = ByteCount(size)) std::memcpy(padded, key, n);
  // The full padded length is passed, so trailing zero bytes in a key make no difference.
  rc6::SetKey(Schedule(), padded, sizeof padded, FRounds);
  WipeBuffer(padded, sizeof padded);
}

void TCipher_RC6::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  rc6::Encrypt(Schedule(), source, dest);
}

void TCipher_RC6::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  rc6::Decrypt(Schedule(), source, dest);
}
