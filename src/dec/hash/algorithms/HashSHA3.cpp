/*
 * Runs SHA-3, Keccak and SHAKE over one sponge. InitState sets rate and output length, Calc
 * absorbs whole bytes, and FinishState adds the last bits and squeezes into FDigest. The variants
 * differ in rate, in output length and in the domain bits, which FIsKeccack and the parent class
 * select.
 */
#include "dec/hash/algorithms/HashSHA3.h"

#include <algorithm>

DEC_DEFINE_ABSTRACT_HASH_CLASS(THash_SHA3Base, TDECHashBit);
DEC_DEFINE_HASH_CLASS(THash_SHA3_224, THash_SHA3Base);
DEC_DEFINE_HASH_CLASS(THash_SHA3_256, THash_SHA3Base);
DEC_DEFINE_HASH_CLASS(THash_SHA3_384, THash_SHA3Base);
DEC_DEFINE_HASH_CLASS(THash_SHA3_512, THash_SHA3Base);
DEC_DEFINE_HASH_CLASS(THash_Keccak_224, THash_SHA3_224);
DEC_DEFINE_HASH_CLASS(THash_Keccak_256, THash_SHA3_256);
DEC_DEFINE_HASH_CLASS(THash_Keccak_384, THash_SHA3_384);
DEC_DEFINE_HASH_CLASS(THash_Keccak_512, THash_SHA3_512);
DEC_DEFINE_ABSTRACT_HASH_CLASS(THash_ShakeBase, THash_SHA3Base);
DEC_DEFINE_HASH_CLASS(THash_Shake128, THash_ShakeBase);
DEC_DEFINE_HASH_CLASS(THash_Shake256, THash_ShakeBase);

namespace {

[[noreturn]] void RaiseInvalidParameters(const std::string& algorithm, const std::string& detail) {
  throw EDECHashException::CreateFmt(
      "Invalid %0:s algorithm initialization parameters specified: %1:s", algorithm.c_str(),
      detail.c_str());
}

}  // namespace

THash_SHA3Base::~THash_SHA3Base() { WipeObjects(FSpongeState); }

// Rate stays 0 until KeccakSpongeInit has run, so it doubles as the initialised mark.
void THash_SHA3Base::RequireSponge() const {
  if (FSpongeState.Rate == 0) throw EDECHashException("Hash must be initialized");
}

void THash_SHA3Base::ResetSponge() {
  FIsKeccack = false;
  std::fill(FDigest.begin(), FDigest.end(), 0);
  // A 136-byte block gives rate 1088 and capacity 512. The cap of 1600 keeps the subtraction from
  // wrapping, leaving an oversized rate to the validity check.
  const unsigned rate = InstanceBlockSize() * 8;
  const unsigned capacity = 1600 - std::min(rate, 1600u);
  if (!KeccakValidParameters(rate, capacity))
    RaiseInvalidParameters(
        "SHA3", "rate: " + std::to_string(rate) + " capacity: " + std::to_string(capacity));
  // Saved before the sponge is set up again, so that a length chosen through SetHashSize can be
  // put back.
  const std::uint32_t fixedOutputLength = FSpongeState.FixedOutputLength;
  KeccakSpongeInit(FSpongeState, rate, capacity);
  if (FOutpLengSet) FSpongeState.FixedOutputLength = fixedOutputLength;
}

void THash_SHA3Base::InitState() {
  ResetSponge();
  // Must follow ResetSponge, which sets up the sponge afresh; 28 bytes become 224 bits.
  FSpongeState.FixedOutputLength = InstanceDigestSize() * 8;
}

void THash_SHA3Base::Calc(const void* data, std::int32_t dataSize) {
  if (dataSize <= 0) return;
  RequireSponge();
  // Widening before the multiplication keeps the bit count from overflowing for large inputs.
  KeccakAbsorb(FSpongeState, static_cast<const std::uint8_t*>(data),
               8 * static_cast<std::uint64_t>(dataSize));
}

void THash_SHA3Base::FinishState() {
  RequireSponge();
  // A repeated call leaves the digest as it is.
  if (FSpongeState.Squeezing) return;
  // The message's final bits (the low FinalByteLength bits of PaddingByte), then the
  // domain bits, bit 0 first: 0 1 for SHA-3, 1 1 1 1 for SHAKE, none for Keccak.
  const unsigned finalBits = FFinalByteLength;
  // With 3 final bits and PaddingByte 0x05, SHA-3 gets 0x05 | 0x02 << 3 = 0x15, five bits in all.
  std::uint32_t bits = FPaddingByte & ((1u << finalBits) - 1);
  unsigned bitCount = finalBits;
  if (!FIsKeccack) {
    const bool shake = ClassType()->Parent == &THash_ShakeBase::ClassDesc;
    bits |= (shake ? 0x0Fu : 0x02u) << finalBits;
    bitCount += shake ? 4 : 2;
  }
  const std::uint8_t tail[2] = {static_cast<std::uint8_t>(bits),
                                static_cast<std::uint8_t>(bits >> 8)};
  // SHAKE with 7 final bits has 11 to absorb, which go in as 8 and then 3.
  if (bitCount > 8) {
    KeccakAbsorb(FSpongeState, tail, 8);
    KeccakAbsorb(FSpongeState, tail + 1, bitCount - 8);
  } else if (bitCount > 0) {
    KeccakAbsorb(FSpongeState, tail, bitCount);
  }
  // The output is capped at the digest buffer's size.
  KeccakSqueeze(FSpongeState, FDigest.data(),
                std::min<std::size_t>(FDigest.size(), FSpongeState.FixedOutputLength / 8));
}

void THash_Keccak_224::InitState() {
  THash_SHA3_224::InitState();
  // Set after the parent's InitState, because ResetSponge clears the flag; the other Keccak
  // classes do the same.
  FIsKeccack = true;
}
void THash_Keccak_256::InitState() {
  THash_SHA3_256::InitState();
  FIsKeccack = true;
}
void THash_Keccak_384::InitState() {
  THash_SHA3_384::InitState();
  FIsKeccack = true;
}
void THash_Keccak_512::InitState() {
  THash_SHA3_512::InitState();
  FIsKeccack = true;
}

// Skips the base version, which would set the output length to DigestSize, here 0.
void THash_ShakeBase::InitState() { ResetSponge(); }

std::uint16_t THash_ShakeBase::HashSize() const {
  return static_cast<std::uint16_t>(FSpongeState.FixedOutputLength / 8);
}

// Resizes FDigest to match the length, so FinishState can squeeze all of it.
void THash_ShakeBase::SetHashSize(std::uint16_t value) {
  if (value == 0) RaiseInvalidParameters(ClassType()->ShortName(), "HashSize must not be 0");
  FSpongeState.FixedOutputLength = 8u * value;
  FOutpLengSet = true;
  FDigest = TSecretBytes(value);
}

TBytes THash_ShakeBase::DigestAsBytes() {
  return TBytes(FDigest.begin(),
                FDigest.begin() + std::min<std::size_t>(HashSize(), FDigest.size()));
}
