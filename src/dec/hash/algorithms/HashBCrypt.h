#pragma once
// THash_BCrypt: the Blowfish-based password hash with crypt identifier "$2a". Calc takes
// the whole password and does all the work; the salt must be set before every computation.

#include <cstdint>
#include <string>

#include "dec/cipher/algorithms/BlowfishCore.h"
#include "dec/hash/DECHashPassword.h"

class THash_BCrypt : public TDECPasswordHash {
  DEC_CLASS_BODY(THash_BCrypt, TDECPasswordHash, TDECHashClassDesc)
  ~THash_BCrypt() override;
  static std::uint32_t DigestSize() { return 23; }
  static std::uint32_t BlockSize() { return 8; }

  static constexpr std::uint8_t MinCost() { return 4; }
  static constexpr std::uint8_t MaxCost() { return 31; }
  std::uint8_t Cost() const { return FCost; }
  // Raises EDECHashException outside MinCost..MaxCost.
  void SetCost(std::uint32_t value);

  // Raises EDECHashException for a password over 72 bytes or a salt that is not 16 bytes.
  void Calc(const void* data, std::int32_t dataSize) override;

  std::string CryptIdentifier() const override { return "$2a"; }
  // "$" and the cost, two digits at least.
  std::string CryptParameterText(const std::string& params) const override;
  std::string CryptHashText(TByteView password, const std::string& params, TByteView salt,
                            TDECFormatClass format) const override;
  std::uint8_t MaxSaltLength() const override { return 16; }
  std::uint8_t MinSaltLength() const override { return 16; }
  std::uint8_t MaxPasswordLength() const override { return 72; }
  using TDECPasswordHash::IsValidPassword;
  // Only 60-character crypt data is considered; the crypt string is recomputed with its
  // cost and salt and compared in constant time.
  bool IsValidPassword(TByteView password, const std::string& cryptData,
                       TDECFormatClass format) override;

 protected:
  void InitState() override;
  void TransformBlock(const std::uint8_t*) override {}
  void FinishState() override;
  std::uint8_t* Digest() override { return FDigest; }

 private:
  std::uint8_t FDigest[24] = {};
  blowfish::Schedule FContext{};
  std::uint8_t FCost = 10;
};
