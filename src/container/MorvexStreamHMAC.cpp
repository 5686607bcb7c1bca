#include "container/MorvexStreamHMAC.h"

#include <algorithm>

#include "container/MorvexSecrets.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

namespace {

std::int32_t Length(const TBytes& bytes) { return static_cast<std::int32_t>(bytes.size()); }

// The key padded (or first hashed) to the block and XORed with Fill. A digest longer than
// the block keeps all its bytes, as in TDECHashAuthentication::HMAC.
TBytes KeyPad(TDECHashExtended& hash, TByteView key, std::uint8_t fill) {
  TBytes hashedKey;
  if (key.size() > hash.InstanceBlockSize()) {
    hashedKey = hash.CalcBytes(key);
    key = hashedKey;
  }
  TBytes pad(std::max<std::size_t>(hash.InstanceBlockSize(), key.size()), fill);
  for (std::size_t i = 0; i < key.size(); ++i) pad[i] ^= key[i];
  WipeBytes(hashedKey);
  return pad;
}

}  // namespace

TBytes TDECHashExtendedAuthentication::HMACStream(TDECHashClass cls, TByteView key, TStream& stream,
                                                  std::int64_t size,
                                                  const TDECProgressEvent& onProgress) {
  const std::unique_ptr<TDECHash> created = CreateHash(cls);
  auto* hash = dynamic_cast<TDECHashExtended*>(created.get());
  Assert(hash != nullptr, "Hash class cannot read streams");
  TBytes innerPad = KeyPad(*hash, key, 0x36);
  TBytes outerPad = KeyPad(*hash, key, 0x5C);
  TBytes inner;
  const TWipeGuard wipe{&innerPad, &outerPad, &inner};
  hash->Init();
  hash->Calc(innerPad.data(), Length(innerPad));
  if (size > 0) hash->CalcStream(&stream, size, onProgress, false);
  hash->Done();
  inner = hash->DigestAsBytes();
  hash->Init();
  hash->Calc(outerPad.data(), Length(outerPad));
  hash->Calc(inner.data(), Length(inner));
  hash->Done();
  return hash->DigestAsBytes();
}

TBytes TDECHashExtendedAuthentication::HMACFile(TDECHashClass cls, TByteView key,
                                                const std::string& fileName,
                                                const TDECProgressEvent& onProgress) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  return HMACStream(cls, key, file, file.Size(), onProgress);
}
