#pragma once
// Independent implementations of published ciphers as block functions (support/BlockOracle.h
// holds ours against them), our own primitives in the same shape, and known-answer rows.

#include <cryptopp/algparam.h>
#include <cryptopp/argnames.h>
#include <cryptopp/cryptlib.h>
#include <openssl/evp.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dec/core/DECTypes.h"
#include "support/BlockOracle.h"

// One OpenSSL pass without padding (the data length must suit the mode); the key length
// chooses the length of the ciphers that have several. An empty IV passes none.
TBytes OpenSSLCrypt(const EVP_CIPHER* cipher, TByteView key, TByteView iv, TByteView data,
                    bool encrypt);
// The same with the OpenSSL cipher of that name ("BF-ECB", "CAST5-ECB", "IDEA-ECB", "RC4",
// ...) and no IV; the legacy provider is loaded for the old algorithms.
TBytes OpenSSLCipher(const char* name, TByteView key, TByteView data, bool encrypt);
// The Botan block cipher of that name ("Twofish", "IDEA", ...) over whole blocks.
TBytes BotanBlockCipher(const char* name, TByteView key, TByteView data, bool encrypt);

// A Crypto++ block cipher T (CryptoPP::Twofish, ...) over whole blocks; Rounds 0 keeps the
// algorithm's default. Unchecked skips Crypto++'s list of key lengths and calls the key
// set-up directly, for algorithms whose set-up is defined for more lengths than the list.
template <class T>
TBytes CryptoppBlockCipher(TByteView key, TByteView data, bool encrypt, int rounds = 0,
                           bool unchecked = false) {
  auto run = [&](auto& c) {
    const unsigned length = static_cast<unsigned>(key.size());
    if (unchecked) {
      // (Crypto++ objects to a parameter it did not use, so Rounds is passed only when set.)
      if (rounds == 0)
        c.UncheckedSetKey(key.data(), length, CryptoPP::g_nullNameValuePairs);
      else
        c.UncheckedSetKey(key.data(), length,
                          CryptoPP::MakeParameters(CryptoPP::Name::Rounds(), rounds));
    } else if (rounds == 0) {
      c.SetKey(key.data(), length);
    } else {
      c.SetKey(key.data(), length, CryptoPP::MakeParameters(CryptoPP::Name::Rounds(), rounds));
    }
    TBytes out(data.size());
    for (std::size_t i = 0; i < data.size(); i += c.BlockSize())
      c.ProcessBlock(data.data() + i, out.data() + i);
    return out;
  };
  typename T::Encryption enc;
  typename T::Decryption dec;
  return encrypt ? run(enc) : run(dec);
}

// First, First + Step, ... up to Last.
std::vector<std::size_t> KeyLengths(std::size_t first, std::size_t last, std::size_t step = 1);

// One of our block primitives (schedule type S with SetKey, Encrypt, Decrypt) as a
// BlockFunction over whole blocks.
template <class S>
BlockFunction BlockPrimitive(void (*setKey)(S&, const std::uint8_t*, std::size_t),
                             void (*encrypt)(const S&, const void*, void*),
                             void (*decrypt)(const S&, const void*, void*), std::size_t blockSize) {
  return [=](TByteView key, TByteView data, bool forward) {
    auto schedule = std::make_unique<S>();
    setKey(*schedule, key.data(), key.size());
    TBytes out(data.size());
    for (std::size_t i = 0; i + blockSize <= data.size(); i += blockSize)
      (forward ? encrypt : decrypt)(*schedule, data.data() + i, out.data() + i);
    return out;
  };
}

// A table row of published known answers: key, plaintext, ciphertext in hexadecimal.
struct KnownAnswer {
  const char* key;
  const char* plain;
  const char* cipher;
};
// Checks both directions of every row.
void ExpectKnownAnswers(const BlockFunction& cipher, std::span<const KnownAnswer> rows);
