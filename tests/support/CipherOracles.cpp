/*
 * Runs ciphers of OpenSSL and Botan as references, and checks block functions against known-answer
 * rows. Failures of the libraries surface as exceptions, so a refused key or an absent cipher
 * cannot pass for a wrong result. The OpenSSL path by name loads the providers, fetches the cipher
 * and hands it to the general pass, which a caller with a cipher of its own can use directly.
 */
#include "support/CipherOracles.h"

#include <botan/block_cipher.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "support/OpenSSLProviders.h"
#include "support/TestSupport.h"

namespace {

void LoadOpenSSLProviders() {
  if (!LoadOpenSSLLegacyProviders())
    throw std::runtime_error("OpenSSL legacy provider not available");
}

}  // namespace

TBytes OpenSSLCrypt(const EVP_CIPHER* cipher, TByteView key, TByteView iv, TByteView data,
                    bool encrypt) {
  const char* name = EVP_CIPHER_get0_name(cipher);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx) throw std::runtime_error("OpenSSL has no cipher context");
  const int enc = encrypt ? 1 : 0;
  const int keyLength = static_cast<int>(key.size());
  // The cipher is set first without a key, because the key length has to be changed before the key
  // is loaded. A Blowfish key of 5 bytes, for instance, differs from the default of 16 and needs
  // that middle step.
  if (EVP_CipherInit_ex2(ctx.get(), cipher, nullptr, nullptr, enc, nullptr) != 1 ||
      (keyLength != EVP_CIPHER_get_key_length(cipher) &&
       EVP_CIPHER_CTX_set_key_length(ctx.get(), keyLength) != 1) ||
      EVP_CipherInit_ex2(ctx.get(), nullptr, key.data(), iv.empty() ? nullptr : iv.data(), enc,
                         nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    throw std::runtime_error(std::string("OpenSSL refused the key for ") + name);
  TBytes out(data.size() + 64);
  int n = 0, tail = 0;
  // With padding off, a block mode such as ECB fails in the final call when the data is not whole
  // blocks. Empty data skips the update and leaves n at 0.
  if ((!data.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &n, data.data(),
                                         static_cast<int>(data.size())) != 1) ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
    throw std::runtime_error(std::string("OpenSSL failed in ") + name);
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

TBytes OpenSSLCipher(const char* name, TByteView key, TByteView data, bool encrypt) {
  // Has to come before the fetch, which finds algorithms only in providers already loaded.
  LoadOpenSSLProviders();
  std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, name, nullptr), &EVP_CIPHER_free);
  if (!cipher) throw std::runtime_error(std::string("OpenSSL has no cipher ") + name);
  return OpenSSLCrypt(cipher.get(), key, {}, data, encrypt);
}

TBytes BotanBlockCipher(const char* name, TByteView key, TByteView data, bool encrypt) {
  auto cipher = Botan::BlockCipher::create_or_throw(name);
  cipher->set_key(key.data(), key.size());
  TBytes out(data.begin(), data.end());
  // The division drops a partial block, whose bytes stay as copied from the input: of 20 bytes
  // with 16-byte blocks, the last 4 come back unchanged.
  const std::size_t blocks = out.size() / cipher->block_size();
  encrypt ? cipher->encrypt_n(out.data(), out.data(), blocks)
          : cipher->decrypt_n(out.data(), out.data(), blocks);
  return out;
}

// Step must be above 0. Last is included only when a step lands on it: 4 to 10 by 4 gives 4 and 8.
std::vector<std::size_t> KeyLengths(std::size_t first, std::size_t last, std::size_t step) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = first; n <= last; n += step) lengths.push_back(n);
  return lengths;
}

void ExpectKnownAnswers(const BlockFunction& cipher, std::span<const KnownAnswer> rows) {
  for (const KnownAnswer& row : rows) {
    SCOPED_TRACE(std::string("key ") + row.key + ", plain " + row.plain);
    const TBytes key = FromHex(row.key), plain = FromHex(row.plain), expected = FromHex(row.cipher);
    // Both sides are written by ToHex, so the letter case used in a row does not affect the
    // comparison.
    EXPECT_EQ(ToHex(cipher(key, plain, true)), ToHex(expected));
    EXPECT_EQ(ToHex(cipher(key, expected, false)), ToHex(plain));
  }
}
