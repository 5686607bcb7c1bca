/*
 * Runs one whole message through an OpenSSL cipher in either direction, to give the tests bytes to
 * compare with.
 */
#include "CipherTestUtil.h"

TBytes OpenSSLCrypt(const EVP_CIPHER* cipher, const TBytes& key, const TBytes& iv,
                    const TBytes& data, bool encrypt) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                    encrypt ? 1 : 0);
  // OpenSSL's own padding is off, so block modes need whole blocks here.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  TBytes out(data.size() + 32);
  int len = 0, tail = 0;
  EVP_CipherUpdate(ctx, out.data(), &len, data.data(), static_cast<int>(data.size()));
  EVP_CipherFinal_ex(ctx, out.data() + len, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(len + tail));
  return out;
}
