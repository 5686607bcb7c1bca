#include "support/OpenSSLProviders.h"

#include <openssl/provider.h>

namespace {

// Loading one provider explicitly turns off the implicit default one, so both are loaded.
struct TOpenSSLProviders {
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
  ~TOpenSSLProviders() {
    if (legacy != nullptr) OSSL_PROVIDER_unload(legacy);
    if (standard != nullptr) OSSL_PROVIDER_unload(standard);
  }
};

}  // namespace

bool LoadOpenSSLLegacyProviders() {
  static const TOpenSSLProviders providers;
  return providers.legacy != nullptr && providers.standard != nullptr;
}
