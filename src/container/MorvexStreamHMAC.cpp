/*
 * Computes an HMAC with a single hash object used twice, first for the inner hash over key pad and
 * message, then for the outer hash over the second pad and the inner digest. The constructor
 * starts the inner hash, the caller feeds the message through Inner(), and Finish closes both. The
 * stream and file functions are that same sequence with the message read from a stream.
 */
#include "container/MorvexStreamHMAC.h"

#include <algorithm>

#include "dec/hash/DECHashAuthentication.h"
#include "platform/Stream.h"

namespace {

std::int32_t Length(TByteView bytes) { return static_cast<std::int32_t>(bytes.size()); }

// The key padded (or first hashed) to the block and XORed with Fill. A digest longer than
// the block keeps all its bytes, as in TDECHashAuthentication::HMAC.
TSecretBytes KeyPad(TDECHashExtended& hash, TByteView key, std::uint8_t fill) {
  TSecretBytes hashedKey;
  // Only a key longer than the block is hashed: with a 128-byte block, 128 bytes are used as they
  // are and 129 are hashed. The digest lives in hashedKey because key is only a view of it.
  if (key.size() > hash.InstanceBlockSize()) {
    hashedKey = KeptSecret(hash.CalcBytes(key));
    key = hashedKey;
  }
  // Positions beyond the key keep the bare fill value, which equals padding the key with zeros
  // before the XOR.
  TSecretBytes pad(std::max<std::size_t>(hash.InstanceBlockSize(), key.size()), fill);
  for (std::size_t i = 0; i < key.size(); ++i) pad[i] ^= key[i];
  return pad;
}

}  // namespace

TStreamHMAC::TStreamHMAC(TDECHashClass cls, TByteView key) : owner_(CreateHash(cls)) {
  // Borrowed from owner_, which keeps the object alive; a class without stream support fails the
  // assertion.
  hash_ = dynamic_cast<TDECHashExtended*>(owner_.get());
  Assert(hash_ != nullptr, "Hash class cannot read streams");
  // Both pads are built before Init, because KeyPad may run the same hash object over a long key
  // and would disturb an inner hash already begun.
  const TSecretBytes innerPad = KeyPad(*hash_, key, 0x36);
  outerPad_ = KeyPad(*hash_, key, 0x5C);
  hash_->Init();
  hash_->Calc(innerPad.data(), Length(innerPad));
}

TBytes TStreamHMAC::Finish() {
  hash_->Done();
  // The inner digest has to be copied out before Init restarts the object for the outer hash.
  // Afterwards the object holds the outer result, so an instance serves one message only.
  const TSecretBytes inner = KeptSecret(hash_->DigestAsBytes());
  hash_->Init();
  hash_->Calc(outerPad_.data(), Length(outerPad_));
  hash_->Calc(inner.data(), Length(inner));
  hash_->Done();
  return hash_->DigestAsBytes();
}

TBytes TDECHashExtendedAuthentication::HMACStream(TDECHashClass cls, TByteView key, TStream& stream,
                                                  std::int64_t size,
                                                  const TDECProgressEvent& onProgress) {
  TStreamHMAC hmac(cls, key);
  // The final false leaves the inner hash open, as Finish calls Done itself. With nothing to read,
  // the result is the HMAC of an empty message.
  if (size > 0) hmac.Inner().CalcStream(&stream, size, onProgress, false);
  return hmac.Finish();
}

TBytes TDECHashExtendedAuthentication::HMACFile(TDECHashClass cls, TByteView key,
                                                const std::string& fileName,
                                                const TDECProgressEvent& onProgress) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  return HMACStream(cls, key, file, file.Size(), onProgress);
}
