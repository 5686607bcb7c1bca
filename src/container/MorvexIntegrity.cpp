/*
 * Builds the plaintext check value by joining byte strings and hashing them, once or in layers
 * depending on the sub-format, and supplies the fixed bytes that close a container. Joined inputs
 * and intermediate digests stay in secret buffers; only the finished value is handed out as
 * ordinary bytes.
 */
#include "container/MorvexIntegrity.h"

#include "dec/core/DECSecretBytes.h"
#include "dec/hash/DECHashBase.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"

namespace {

// Joins without separators or lengths, so the order of the parts alone fixes what is hashed.
TSecretBytes Concat(std::initializer_list<TByteView> parts) {
  TSecretBytes result;
  for (TByteView part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

TSecretBytes Digest(TDECHashClass hashClass, TByteView data) {
  const auto hash = CreateHash(hashClass);
  return KeptSecret(hash->CalcBytes(data));
}

}  // namespace

TBytes Morvex4X_IntegrityValue(TMv4FormatVersion version, TDECHashClass hashClass,
                               TByteView plainDigest, TByteView seed, TByteView password) {
  switch (version) {
    case fvMv40:
      return TBytes(plainDigest.begin(), plainDigest.end());
    case fvMv41Beta:
      return RevealedBytes(Digest(hashClass, Concat({plainDigest, seed, password})));
    case fvMv41FinalCancelled: {
      // The seed enters again at each of the three levels; moving a part changes the value and
      // existing containers no longer match.
      const TSecretBytes level1 = Digest(hashClass, Concat({seed, password}));
      const TSecretBytes level2 = Digest(hashClass, Concat({seed, level1}));
      return RevealedBytes(Digest(hashClass, Concat({plainDigest, seed, level2})));
    }
    default:
      throw EAssertionFailed("Sub-format has no integrity value of the plaintext");
  }
}

TBytes Morvex4X_Terminus(TMv4FormatVersion version) {
  if (version == fvMv41Beta) {
    // Ten input bytes encode to 16 characters, the last two being padding signs.
    const std::string text = Base64EncodeMime("MVTERMINUS");
    return TBytes(text.begin(), text.end());
  }
  if (version == fvMv41FinalCancelled) return {0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA};
  return {};
}
