/*
 * Computes bcrypt digests and builds and checks "$2a" crypt strings. Calc does the whole
 * computation in one call: it checks password and salt, runs the key schedule at FCost and writes
 * FDigest. CryptHashText does this on a separate object, so making a crypt string leaves the salt,
 * cost and digest of the current one alone. IsValidPassword splits a stored string, feeds its cost
 * and salt back through GetDigestInCryptFormat and compares the two strings.
 */
#include "dec/hash/algorithms/HashBCrypt.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

#include "dec/core/DECSecretBytes.h"
#include "dec/core/DECUtil.h"
#include "dec/format/DECFormatBase.h"
#include "dec/hash/algorithms/BCryptEksBlowfish.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

DEC_DEFINE_PASSWORD_HASH_CLASS(THash_BCrypt, TDECPasswordHash);

THash_BCrypt::~THash_BCrypt() { WipeObjects(FDigest, FContext); }

namespace {

constexpr std::size_t kCryptLength = 60;  // "$2a$", 2 cost digits, "$", 22 + 31 characters

std::uint32_t ParseCost(const std::string& text) {
  std::uint32_t value = 0;
  // The whole text must be digits: "08" gives 8, while "1x" stops early and raises.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw EConvertError(FormatText("'%s' is not a valid integer value", text.c_str()));
  return value;
}

std::vector<std::string> SplitAtDollar(const std::string& text) {
  // Empty parts are kept: "$2a$10$abc" gives "", "2a", "10" and "abc", so a leading "$" shows as
  // an empty first part.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '$') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

void THash_BCrypt::SetCost(std::uint32_t value) {
  // Checked before the cast to 8 bits, where 266 would turn into 10.
  if (value < MinCost() || value > MaxCost())
    throw EDECHashException::CreateFmt("Specified cost factor must be in the range of %0:d-%1:d",
                                       int{MinCost()}, int{MaxCost()});
  FCost = static_cast<std::uint8_t>(value);
}

void THash_BCrypt::InitState() {
  std::memset(FDigest, 0, sizeof FDigest);
  std::memcpy(FContext.P, kBlowfishPi, sizeof FContext.P);
  std::memcpy(FContext.S, kBlowfishPi + 18, sizeof FContext.S);
}

void THash_BCrypt::Calc(const void* data, std::int32_t dataSize) {
  if (dataSize < 0) return;
  if (dataSize > MaxPasswordLength())
    throw EDECHashException::CreateFmt("Password to be hashed is too long. Max. length: %0:d bytes",
                                       int{MaxPasswordLength()});
  if (FSalt.size() < MinSaltLength() || FSalt.size() > MaxSaltLength())
    throw EDECHashException::CreateFmt(
        "Length of specified salt value must be between %0:d and %1:d bytes", int{MinSaltLength()},
        int{MaxSaltLength()});
  // The key is the password with its terminating zero byte.
  std::uint8_t key[73] = {};
  // The array is zeroed, so the terminator is already there, even behind 72 bytes. An empty
  // password gives a key of one zero byte, which matters because the cyclic key reader cannot
  // handle an empty key.
  if (dataSize > 0) std::memcpy(key, data, static_cast<std::size_t>(dataSize));
  EksBlowfishSetup(FContext, FCost, FSalt.data(), key, static_cast<std::size_t>(dataSize) + 1);
  WipeBuffer(key, sizeof key);
  BCryptEncryptMagic(FContext, FDigest);
}

void THash_BCrypt::FinishState() {
  // The schedule is derived from the password, so it is wiped once the digest exists; FDigest
  // stays for the caller.
  WipeBuffer(&FContext, sizeof FContext);
  TDECPasswordHash::FinishState();
}

std::string THash_BCrypt::CryptParameterText(const std::string& params) const {
  // "8" becomes "$08" and "10" becomes "$10".
  return (params.size() <= 1 ? "$0" : "$") + params;
}

std::string THash_BCrypt::CryptHashText(TByteView password, const std::string& params,
                                        TByteView salt, TDECFormatClass format) const {
  THash_BCrypt hash;
  hash.SetCost(ParseCost(params));
  hash.SetSalt(salt);
  const TBytes digest = hash.CalcBytes(password);
  const TBytes encoded = ValidFormat(format)->Encode(digest);
  return std::string(encoded.begin(), encoded.end());
}

bool THash_BCrypt::IsValidPassword(TByteView password, const std::string& cryptData,
                                   TDECFormatClass format) {
  if (cryptData.size() != kCryptLength) return false;
  const std::vector<std::string> parts = SplitAtDollar(cryptData);
  if (parts.size() != 4 || !parts[0].empty() || "$" + parts[1] != CryptIdentifier() ||
      parts[3].size() < 22)
    return false;
  // The last part holds 22 salt characters and then the hash. A cost that is not a number or lies
  // outside 4..31 raises an exception instead of returning false.
  const std::string recomputed =
      GetDigestInCryptFormat(password, parts[2], parts[3].substr(0, 22), false, format);
  return ConstantTimeEqual(
      TByteView(reinterpret_cast<const std::uint8_t*>(recomputed.data()), recomputed.size()),
      TByteView(reinterpret_cast<const std::uint8_t*>(cryptData.data()), cryptData.size()));
}
