/*
 * Puts the RC5 block functions behind the cipher class. DoInit expands the padded key into the
 * additional buffer and stores the round count beside it. DoEncode and DoDecode take both from
 * there, not from FRounds, so the count and the words it was made for stay together.
 */
#include "dec/cipher/algorithms/RC5.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/RC5Core.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_RC5, TDECFormattedCipher);

namespace {

struct TRC5State {
  std::int32_t Rounds;
  RC5KeySchedule Schedule;
};

}  // namespace

TCipherContext TCipher_RC5::Context() {
  return {256,
          8,
          8,
          static_cast<std::int32_t>(sizeof(TRC5State)),
          false,
          0,
          kRC5MaxRounds,
          CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_RC5::SetRounds(std::int32_t rounds) {
  if (FState != csNew && FState != csInitialized && FState != csDone) Done();
  // Zero passes through here, so Rounds() reports 0 until DoInit turns it into 12.
  FRounds = rounds < 0 ? 12 : std::min(rounds, kRC5MaxRounds);
}

bool TCipher_RC5::SetRoundsProperty(std::int32_t rounds) {
  SetRounds(rounds);
  return true;
}

void TCipher_RC5::DoInit(const void* key, std::int32_t size) {
  if (FRounds <= 0) FRounds = 12;
  TZeroPaddedKey<256> k(key, size);
  auto& state = ScheduleIn<TRC5State>(FAdditionalBuffer);
  state.Rounds = FRounds;
  // All 256 bytes go into the schedule, not just size of them, so a key and the same key followed
  // by zero bytes encrypt alike.
  RC5MakeSchedule(k.Bytes, 256, FRounds, state.Schedule);
}

void TCipher_RC5::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  const auto& state = ScheduleIn<TRC5State>(FAdditionalBuffer);
  RC5EncryptBlock(state.Schedule, state.Rounds, Bytes(source), Bytes(dest));
}

void TCipher_RC5::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  const auto& state = ScheduleIn<TRC5State>(FAdditionalBuffer);
  RC5DecryptBlock(state.Schedule, state.Rounds, Bytes(source), Bytes(dest));
}
