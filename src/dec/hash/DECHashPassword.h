#pragma once
// TDECPasswordHash: the base of salted password hashes that produce and check crypt
// strings ("$2a$10$..."). The salt holds for one computation only: finishing wipes it.

#include <cstdint>
#include <string>

#include "dec/hash/DECHashAuthentication.h"

class TDECPasswordHash : public TDECHashAuthentication {
  DEC_CLASS_BODY(TDECPasswordHash, TDECHashAuthentication, TDECHashClassDesc)

  const TBytes& Salt() const { return FSalt; }
  // Raises EDECHashException when the length is outside MinSaltLength..MaxSaltLength.
  void SetSalt(TByteView salt);

  // The algorithm's crypt identifier such as "$2a"; empty for the base.
  virtual std::string CryptIdentifier() const { return {}; }
  virtual std::string CryptParameterText(const std::string& params) const;
  // "$" and the salt encoded with Format (nullptr: bytes unchanged).
  virtual std::string CryptSaltText(TByteView salt, TDECFormatClass format) const;
  virtual std::string CryptHashText(TByteView password, const std::string& params, TByteView salt,
                                    TDECFormatClass format) const;
  virtual std::uint8_t MaxSaltLength() const = 0;
  virtual std::uint8_t MinSaltLength() const = 0;
  virtual std::uint8_t MaxPasswordLength() const = 0;

  // Identifier, parameters, salt and hash as one crypt string; the salt text is taken as
  // its UTF-8 bytes when SaltIsRaw, otherwise decoded with Format. Empty when the class
  // has no crypt identifier.
  virtual std::string GetDigestInCryptFormat(TByteView password, const std::string& params,
                                             const std::string& salt, bool saltIsRaw,
                                             TDECFormatClass format);
  std::string GetDigestInCryptFormat(const std::string& password, const std::string& params,
                                     const std::string& salt, bool saltIsRaw,
                                     TDECFormatClass format);
  // Whether Password produces CryptData; false for the base.
  virtual bool IsValidPassword(TByteView password, const std::string& cryptData,
                               TDECFormatClass format);
  bool IsValidPassword(const std::string& password, const std::string& cryptData,
                       TDECFormatClass format);

  // The first registered password hash whose crypt identifier matches, letter case aside,
  // with or without the leading "$"; EDECClassNotRegisteredException
  // "No class for crypt ID %s registered" otherwise.
  static TDECHashClass ClassByCryptIdentity(const std::string& identity);

 protected:
  // Wipes and clears the salt; an algorithm's own finishing ends by calling it.
  void FinishState() override;

  TBytes FSalt;
};
