/*
 * Puts the SAFER functions behind the cipher class. The version decides key length, kind of
 * schedule and default rounds, all of which take effect in DoInit. The block methods then work
 * from the schedule alone, which carries its own round count. Setting rounds or version first
 * finishes a running message, so neither changes in the middle of one.
 */
#include "dec/cipher/algorithms/SAFER.h"

#include "dec/cipher/algorithms/KeyMaterial.h"
#include "dec/cipher/algorithms/SAFERCore.h"

using namespace dec_algo;

DEC_DEFINE_CIPHER_CLASS(TCipher_SAFER, TDECFormattedCipher);

// The schedule takes 217 of the 768 bytes: the round count and 27 keys of eight bytes.
TCipherContext TCipher_SAFER::Context() {
  return {16, 8, 8, 768, false, 4, 13, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TCipher_SAFER::FinishRunningMessage() {
  if (FState != csNew && FState != csInitialized && FState != csDone) Done();
}

void TCipher_SAFER::SetRounds(std::int32_t rounds) {
  FinishRunningMessage();
  FRounds = rounds;
}

void TCipher_SAFER::SetVersion(TSAFERVersion version) {
  FinishRunningMessage();
  FVersion = version;
}

bool TCipher_SAFER::SetRoundsProperty(std::int32_t rounds) {
  SetRounds(rounds);
  return true;
}

bool TCipher_SAFER::SetVersionProperty(std::int32_t version) {
  // Refused before SetVersion is called, so a bad ordinal leaves a running message as it is.
  if (version < svSK128 || version > svK40) return false;
  SetVersion(static_cast<TSAFERVersion>(version));
  return true;
}

void TCipher_SAFER::DoInit(const void* key, std::int32_t size) {
  const bool strengthened = FVersion == svSK128 || FVersion == svSK64 || FVersion == svSK40;
  const int keyBits = (FVersion == svSK128 || FVersion == svK128) ? 128
                      : (FVersion == svSK64 || FVersion == svK64) ? 64
                                                                  : 40;
  // The default is written back to FRounds and, being in range, is kept by later Inits.
  if (FRounds < 4 || FRounds > 13) FRounds = keyBits == 128 ? 10 : keyBits == 64 ? 6 : 5;
  TZeroPaddedKey<16> k(key, size);
  auto& schedule = ScheduleIn<SAFERKeySchedule>(FAdditionalBuffer);
  // The 64-bit versions pass the same eight bytes twice (offset 0); the 128-bit ones take the
  // second half from byte 8.
  if (keyBits == 40)
    SAFERMakeSchedule40(k.Bytes, FRounds, strengthened, schedule);
  else
    SAFERMakeSchedule(k.Bytes, k.Bytes + (keyBits == 128 ? 8 : 0), FRounds, strengthened, schedule);
}

void TCipher_SAFER::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SAFEREncryptBlock(ScheduleIn<SAFERKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}

void TCipher_SAFER::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  SAFERDecryptBlock(ScheduleIn<SAFERKeySchedule>(FAdditionalBuffer), Bytes(source), Bytes(dest));
}
