/*
 * Passes the old formats' cipher classes to the library's registry in a single call, guarded so
 * that it takes effect once.
 */
#include "legacy/MorvexLegacyRegistration.h"

#include <mutex>

#include "dec/cipher/DECCiphers.h"
#include "legacy/MorvexOldCiphers.h"

namespace {

constexpr TDECClass kLegacyCiphers[] = {
    &TCipher_HlxMorvex20::ClassDesc, &TCipher_HlxMorvex21::ClassDesc,
    &TCipher_HlxMorvex22::ClassDesc, &TCipher_HlxMorvex30::ClassDesc,
    &TCipher_HlxMorvex32::ClassDesc,
};

}  // namespace

void RegisterLegacyCiphers() {
  static std::once_flag registered;
  // A call that throws leaves the flag unset, so the next one tries again.
  std::call_once(registered, [] { RegisterCipherClasses(kLegacyCiphers); });
}
