#pragma once
// Test-only ciphers: AES-128 from OpenSSL (the oracle block primitive of the mode tests),
// a toy 8-byte block cipher and a toy stream cipher whose state moves while it encrypts.
// None of them is registered.

#include <openssl/evp.h>

#include "dec/cipher/DECCipherFormats.h"

// Exposes the internals the tests look at.
class TTestCipherBase : public TDECFormattedCipher {
  DEC_CLASS_BODY(TTestCipherBase, TDECFormattedCipher, TDECCipherClassDesc)

 public:
  std::int32_t BufferIndex() const { return FBufferIndex; }
  TByteView WorkBuffer() const { return {FBuffer, static_cast<std::size_t>(FBufferSize)}; }
  TByteView Data() const { return {FData, static_cast<std::size_t>(FDataSize)}; }
  const std::uint8_t* KeySchedule() const { return FAdditionalBuffer; }
  const std::uint8_t* KeyScheduleBackup() const { return FAdditionalBufferBackup; }
  void DoEncodeOnce(const void* s, void* d, std::int32_t n) { DoEncode(s, d, n); }
};

// AES-128 (shorter keys zero-padded), one block per call through OpenSSL.
class TTestCipher_OracleAES : public TTestCipherBase {
  DEC_CLASS_BODY(TTestCipher_OracleAES, TTestCipherBase, TDECCipherClassDesc)

 public:
  ~TTestCipher_OracleAES() override;
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;

 private:
  EVP_CIPHER_CTX* FEncrypt = nullptr;
  EVP_CIPHER_CTX* FDecrypt = nullptr;
};

// 8-byte block: Dest = rotl8(Source ^ Key) bytewise, with a key of up to 8 bytes.
class TTestCipher_Toy64 : public TTestCipherBase {
  DEC_CLASS_BODY(TTestCipher_Toy64, TTestCipherBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

// Stream cipher: XOR with key[i mod len] + counter, the counter (in the key schedule)
// running on across calls until Done restores it from the backup.
class TTestCipher_ToyStream : public TTestCipherBase {
  DEC_CLASS_BODY(TTestCipher_ToyStream, TTestCipherBase, TDECCipherClassDesc)

 public:
  static TCipherContext Context();

 protected:
  void DoInit(const void* key, std::int32_t size) override;
  void DoEncode(const void* source, void* dest, std::int32_t size) override;
  void DoDecode(const void* source, void* dest, std::int32_t size) override;
};

// AES-128-ECB of whole blocks through OpenSSL.
TBytes OracleAesEcb(const TBytes& key16, const TBytes& data);
