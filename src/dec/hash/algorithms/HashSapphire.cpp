/*
 * Feeds message bytes directly into the Sapphire state and shortens the digest only when it is
 * copied out.
 */
#include "dec/hash/algorithms/HashSapphire.h"

#include <cstring>

#include "dec/core/DECSecretBytes.h"

DEC_DEFINE_HASH_CLASS(THash_Sapphire, TDECHashExtended);

THash_Sapphire::~THash_Sapphire() { WipeObjects(FState, FDigest); }

void THash_Sapphire::Calc(const void* data, std::int32_t dataSize) {
  if (dataSize <= 0) return;
  SapphireAdd(FState, static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(dataSize));
}

TBytes THash_Sapphire::DigestAsBytes() {
  // A size of 0 means none was requested, so all 64 bytes are returned.
  const std::size_t size = FDigestSize == 0 ? SapphireMaxDigestSize : FDigestSize;
  return TBytes(FDigest, FDigest + size);
}

void THash_Sapphire::SetRequestedDigestSize(std::uint32_t value) {
  FDigestSize = static_cast<std::uint8_t>(
      value >= 1 && value <= SapphireMaxDigestSize ? value : SapphireMaxDigestSize);
}

void THash_Sapphire::InitState() {
  // FDigestSize is left alone, so a requested size carries over to later messages.
  std::memset(FDigest, 0, sizeof FDigest);
  SapphireReset(FState);
}
