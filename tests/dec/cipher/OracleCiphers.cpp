/*
 * Implements the test ciphers that stand in for real ones beneath the cipher modes. Each DoInit
 * writes the key into FAdditionalBuffer, and the encode and decode methods work from there or, for
 * the AES class, from OpenSSL contexts keyed from it. The two block ciphers handle one block per
 * call and keep no chaining state. The stream cipher advances a counter inside the buffer, so its
 * output depends on the calls made before.
 */
#include "OracleCiphers.h"

#include <bit>
#include <cstring>

#include "support/CipherOracles.h"

DEC_DEFINE_ABSTRACT_CIPHER_CLASS(TTestCipherBase, TDECFormattedCipher);
DEC_DEFINE_CIPHER_CLASS(TTestCipher_OracleAES, TTestCipherBase);
DEC_DEFINE_CIPHER_CLASS(TTestCipher_Toy64, TTestCipherBase);
DEC_DEFINE_CIPHER_CLASS(TTestCipher_ToyStream, TTestCipherBase);

TBytes OracleAesEcb(const TBytes& key16, const TBytes& data) {
  return OpenSSLCrypt(EVP_aes_128_ecb(), key16, {}, data, true);
}

TCipherContext TTestCipher_OracleAES::Context() {
  return {16, 16, 16, 16, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

TTestCipher_OracleAES::~TTestCipher_OracleAES() {
  // Freeing a null context does nothing, so an object that was never initialised is destroyed
  // without trouble.
  EVP_CIPHER_CTX_free(FEncrypt);
  EVP_CIPHER_CTX_free(FDecrypt);
}

void TTestCipher_OracleAES::DoInit(const void* key, std::int32_t size) {
  if (size > 0) std::memcpy(FAdditionalBuffer, key, static_cast<std::size_t>(size));
  // A second DoInit replaces the contexts, so the old ones are released first or they would leak.
  EVP_CIPHER_CTX_free(FEncrypt);
  EVP_CIPHER_CTX_free(FDecrypt);
  FEncrypt = EVP_CIPHER_CTX_new();
  FDecrypt = EVP_CIPHER_CTX_new();
  // OpenSSL reads 16 key bytes from the buffer however short the key was, so the bytes past size
  // count as part of the key.
  EVP_EncryptInit_ex(FEncrypt, EVP_aes_128_ecb(), nullptr, FAdditionalBuffer, nullptr);
  EVP_DecryptInit_ex(FDecrypt, EVP_aes_128_ecb(), nullptr, FAdditionalBuffer, nullptr);
  EVP_CIPHER_CTX_set_padding(FEncrypt, 0);
  // With padding on, OpenSSL would hold back the last decrypted block until a final call, and
  // DoDecode would not get its block at once.
  EVP_CIPHER_CTX_set_padding(FDecrypt, 0);
}

void TTestCipher_OracleAES::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  // The result goes through a local block, so source and dest may overlap in any way.
  std::uint8_t block[16];
  int len = 0;
  EVP_EncryptUpdate(FEncrypt, block, &len, static_cast<const std::uint8_t*>(source), 16);
  std::memcpy(dest, block, 16);
}

void TTestCipher_OracleAES::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  std::uint8_t block[16];
  int len = 0;
  EVP_DecryptUpdate(FDecrypt, block, &len, static_cast<const std::uint8_t*>(source), 16);
  std::memcpy(dest, block, 16);
}

TCipherContext TTestCipher_Toy64::Context() {
  return {8, 8, 8, 8, false, 1, 1, CipherTypeOf({ctBlock, ctSymmetric})};
}

void TTestCipher_Toy64::DoInit(const void* key, std::int32_t size) {
  if (size > 0) std::memcpy(FAdditionalBuffer, key, static_cast<std::size_t>(size));
}

void TTestCipher_Toy64::DoEncode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  // Source 0x01 with key byte 0x80 gives 0x81, which rotated left by 3 is 0x0C.
  for (int i = 0; i < 8; ++i)
    d[i] = std::rotl(static_cast<std::uint8_t>(s[i] ^ FAdditionalBuffer[i]), 3);
}

void TTestCipher_Toy64::DoDecode(const void* source, void* dest, std::int32_t size) {
  CheckBlockSize(size);
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  // Undoes the steps in reverse order: 0x0C rotated right by 3 is 0x81, and the XOR with 0x80
  // gives back 0x01.
  for (int i = 0; i < 8; ++i) d[i] = std::rotr(s[i], 3) ^ FAdditionalBuffer[i];
}

TCipherContext TTestCipher_ToyStream::Context() {
  // The 34 matches the schedule below: a length byte, a counter byte and up to 32 key bytes.
  return {32, 1, 16, 34, true, 1, 1, CipherTypeOf({ctStream, ctSymmetric})};
}

// Key schedule: [0] length, [1] counter, [2..33] key bytes.
void TTestCipher_ToyStream::DoInit(const void* key, std::int32_t size) {
  FAdditionalBuffer[0] = static_cast<std::uint8_t>(size);
  FAdditionalBuffer[1] = 0;
  std::memcpy(FAdditionalBuffer + 2, key, static_cast<std::size_t>(size));
}

void TTestCipher_ToyStream::DoEncode(const void* source, void* dest, std::int32_t size) {
  const auto* s = static_cast<const std::uint8_t*>(source);
  auto* d = static_cast<std::uint8_t*>(dest);
  // An empty key counts as length 1, since the modulo below would otherwise divide by zero.
  const unsigned len = FAdditionalBuffer[0] == 0 ? 1 : FAdditionalBuffer[0];
  for (std::int32_t i = 0; i < size; ++i) {
    // The counter is a single byte and wraps from 255 to 0. With a 3-byte key both of those values
    // select key byte 0, so the key cycle restarts there.
    const std::uint8_t counter = FAdditionalBuffer[1]++;
    d[i] = s[i] ^ static_cast<std::uint8_t>(FAdditionalBuffer[2 + counter % len] + counter);
  }
}

void TTestCipher_ToyStream::DoDecode(const void* source, void* dest, std::int32_t size) {
  // XOR undoes itself, but only if the counter stands where it stood when these bytes were
  // encoded.
  DoEncode(source, dest, size);
}
