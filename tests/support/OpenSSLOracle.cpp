/*
 * Gets expected digests, HMACs and derived keys from one-shot OpenSSL calls. Each wrapper resolves
 * its algorithm through Digest, which throws for an unknown name, so a misspelt one stops the test
 * instead of passing a null digest on.
 */
#include "support/OpenSSLOracle.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>
#include <string>

namespace {
const EVP_MD* Digest(const char* name) {
  const EVP_MD* md = EVP_get_digestbyname(name);
  if (md == nullptr) throw std::runtime_error(std::string("OpenSSL has no digest ") + name);
  return md;
}
}  // namespace

TBytes OpenSSLDigest(const char* name, TByteView data) {
  // The buffer fits the largest digest and is then cut to the size OpenSSL reports, such as 32
  // bytes for SHA256.
  TBytes out(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &size, Digest(name), nullptr);
  out.resize(size);
  return out;
}

TBytes OpenSSLHmac(const char* name, TByteView key, TByteView data) {
  TBytes out(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  // OpenSSL refuses a null key pointer even for an empty key.
  static const std::uint8_t kNoKey = 0;
  HMAC(Digest(name), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), data.data(),
       data.size(), out.data(), &size);
  out.resize(size);
  return out;
}

TBytes OpenSSLPbkdf2(const char* name, TByteView password, TByteView salt, int iterations,
                     std::size_t keyLength) {
  // PBKDF2 fills exactly the requested length, so this buffer needs no cut afterwards.
  TBytes out(keyLength);
  PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()),
                    static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    iterations, Digest(name), static_cast<int>(keyLength), out.data());
  return out;
}
