#include "container/MorvexIntegrity.h"

#include "container/MorvexSecrets.h"
#include "dec/hash/DECHashBase.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"

namespace {

// Reserved whole at once: a growing vector would free the buffers it outgrows unwiped, and
// the parts include the password.
TBytes Concat(std::initializer_list<TByteView> parts) {
  std::size_t length = 0;
  for (TByteView part : parts) length += part.size();
  TBytes result;
  result.reserve(length);
  for (TByteView part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

TBytes Digest(TDECHashClass hashClass, TByteView data) {
  const auto hash = CreateHash(hashClass);
  return hash->CalcBytes(data);
}

}  // namespace

TBytes Morvex4X_IntegrityValue(TMv4FormatVersion version, TDECHashClass hashClass,
                               TByteView plainDigest, TByteView seed, TByteView password) {
  switch (version) {
    case fvMv40:
      return TBytes(plainDigest.begin(), plainDigest.end());
    case fvMv41Beta: {
      TBytes message = Concat({plainDigest, seed, password});
      const TWipeGuard wipe{&message};
      return Digest(hashClass, message);
    }
    case fvMv41FinalCancelled: {
      // Guarded before they are filled, so a failing digest leaves none of them behind.
      TBytes inner, level1, middle, level2, outer;
      const TWipeGuard wipe{&inner, &level1, &middle, &level2, &outer};
      inner = Concat({seed, password});
      level1 = Digest(hashClass, inner);
      middle = Concat({seed, level1});
      level2 = Digest(hashClass, middle);
      outer = Concat({plainDigest, seed, level2});
      return Digest(hashClass, outer);
    }
    default:
      throw EAssertionFailed("Sub-format has no integrity value of the plaintext");
  }
}

TBytes Morvex4X_Terminus(TMv4FormatVersion version) {
  if (version == fvMv41Beta) {
    const std::string text = Base64EncodeMime("MVTERMINUS");
    return TBytes(text.begin(), text.end());
  }
  if (version == fvMv41FinalCancelled) return {0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA};
  return {};
}
