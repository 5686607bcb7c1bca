/*
 * Runs HAVAL over one state of eight words, whatever the digest size. InitState settles the pass
 * count and its compression routine before a block is processed, TransformBlock applies that
 * routine, and FinishState pads, adds the trailer and shortens the state to the digest size.
 */
#include "dec/hash/algorithms/HashHaval.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"
#include "platform/ByteOrder.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(THashBaseHaval, TDECHashExtended);
DEC_DEFINE_HASH_CLASS(THash_Haval128, THashBaseHaval);
DEC_DEFINE_HASH_CLASS(THash_Haval160, THashBaseHaval);
DEC_DEFINE_HASH_CLASS(THash_Haval192, THashBaseHaval);
DEC_DEFINE_HASH_CLASS(THash_Haval224, THashBaseHaval);
DEC_DEFINE_HASH_CLASS(THash_Haval256, THashBaseHaval);

THashBaseHaval::~THashBaseHaval() { WipeObjects(FDigest); }

namespace {

constexpr int kTrailer = 10;  // version, passes and digest bits (2 bytes), bit count (8 bytes)
constexpr std::uint8_t kVersion = 1;

}  // namespace

std::uint32_t THashBaseHaval::GetMinRounds() const {
  const std::uint32_t size = InstanceDigestSize();
  return size <= 20 ? 3 : size <= 28 ? 4 : 5;
}

void THashBaseHaval::SetRounds(std::uint32_t value) {
  if (value < GetMinRounds() || value > GetMaxRounds()) value = GetMinRounds();
  FRounds = value;
  FTransform = value == 3 ? &HavalTransform3 : value == 4 ? &HavalTransform4 : &HavalTransform5;
}

void THashBaseHaval::InitState() {
  // FRounds starts at 0, which is out of range, so this picks the minimum and sets FTransform,
  // which is null until then.
  SetRounds(FRounds);
  static constexpr std::uint32_t kInitial[8] = {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344,
                                                0xa4093822, 0x299f31d0, 0x082efa98, 0xec4e6c89};
  std::memcpy(FDigest, kInitial, sizeof kInitial);
}

void THashBaseHaval::FinishState() {
  // The trailer has room for only the low 64 bits of the count.
  if (FCount[2] != 0 || FCount[3] != 0) RaiseOverflow();
  if (FPaddingByte == 0) FPaddingByte = 0x01;
  FBuffer[FBufferIndex++] = FPaddingByte;
  // With HAVAL's 128-byte block the trailer starts at 118: 117 buffered message bytes and the
  // padding byte still fit, while 118 need a further block.
  if (FBufferIndex > FBufferSize - kTrailer) {
    FTransform(FDigest, FBuffer);
    FBufferIndex = 0;
  }
  std::memset(FBuffer + FBufferIndex, 0, FBufferSize - kTrailer - FBufferIndex);
  const std::uint32_t digestBits = 8 * InstanceDigestSize();
  std::uint8_t* trailer = FBuffer + FBufferSize - kTrailer;
  // The digest bits are split into the low 2 and the upper 8: for 160 bits and 3 passes the two
  // bytes are 0x19 and 0x28.
  trailer[0] = static_cast<std::uint8_t>((digestBits & 3) << 6 | (FRounds & 7) << 3 | kVersion);
  trailer[1] = static_cast<std::uint8_t>(digestBits >> 2);
  StoreLE32(trailer + 2, FCount[0]);
  StoreLE32(trailer + 6, FCount[1]);
  FTransform(FDigest, FBuffer);
  HavalTailorOutput(FDigest, InstanceDigestSize());
}
