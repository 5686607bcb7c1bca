/*
 * Keeps the salt of a password hash and assembles crypt strings from parts that algorithms supply
 * by overriding. GetDigestInCryptFormat joins identifier, parameters, salt and hash text in that
 * order. The base versions of the parameter and hash text are empty and the base password check
 * refuses everything, so an algorithm with crypt strings has to override them. SetSalt has to come
 * before each computation, because FinishState wipes the salt.
 */
#include "dec/hash/DECHashPassword.h"

#include "dec/core/DECUtil.h"
#include "dec/format/DECFormatBase.h"
#include "platform/AsciiText.h"

DEC_DEFINE_ABSTRACT_HASH_CLASS(TDECPasswordHash, TDECHashAuthentication);

void TDECPasswordHash::SetSalt(TByteView salt) {
  if (salt.size() > MaxSaltLength())
    throw EDECHashException::CreateFmt("Maximum allowed salt length (%0:d byte) exceeded",
                                       int{MaxSaltLength()});
  if (salt.size() < MinSaltLength())
    throw EDECHashException::CreateFmt("Minumum allowed salt length (%0:d byte) exceeded",
                                       int{MinSaltLength()});
  // Both length checks come first, so a refused salt leaves the old one in place. The old bytes
  // are wiped before assign, which may move to new storage and leave them behind in memory.
  WipeBytes(FSalt);
  FSalt.assign(salt.begin(), salt.end());
}

std::string TDECPasswordHash::CryptParameterText(const std::string&) const { return {}; }

std::string TDECPasswordHash::CryptSaltText(TByteView salt, TDECFormatClass format) const {
  const TBytes encoded = ValidFormat(format)->Encode(salt);
  std::string text(1, '$');
  text.append(encoded.begin(), encoded.end());
  return text;
}

std::string TDECPasswordHash::CryptHashText(TByteView, const std::string&, TByteView,
                                            TDECFormatClass) const {
  return {};
}

std::string TDECPasswordHash::GetDigestInCryptFormat(TByteView password, const std::string& params,
                                                     const std::string& salt, bool saltIsRaw,
                                                     TDECFormatClass format) {
  std::string result = CryptIdentifier();
  if (result.empty()) return result;
  // The hash needs the raw salt bytes, while the crypt string gets them encoded again, so an
  // encoded salt is decoded here once for both.
  TBytes saltBytes = saltIsRaw ? AsBytes(salt) : ValidFormat(format)->Decode(AsView(salt));
  result += CryptParameterText(params) + CryptSaltText(saltBytes, format) +
            CryptHashText(password, params, saltBytes, format);
  WipeBytes(saltBytes);
  return result;
}

std::string TDECPasswordHash::GetDigestInCryptFormat(const std::string& password,
                                                     const std::string& params,
                                                     const std::string& salt, bool saltIsRaw,
                                                     TDECFormatClass format) {
  return GetDigestInCryptFormat(AsView(password), params, salt, saltIsRaw, format);
}

bool TDECPasswordHash::IsValidPassword(TByteView, const std::string&, TDECFormatClass) {
  return false;
}

bool TDECPasswordHash::IsValidPassword(const std::string& password, const std::string& cryptData,
                                       TDECFormatClass format) {
  return IsValidPassword(AsView(password), cryptData, format);
}

TDECHashClass TDECPasswordHash::ClassByCryptIdentity(const std::string& identity) {
  std::string wanted;
  // "2a" becomes "$2a", while "$2a" stays as it is.
  if (identity.empty() || identity[0] != '$') wanted.push_back('$');
  wanted.append(identity);
  for (const auto& [id, cls] : TDECHash::ClassList().Entries()) {
    const auto hashClass = static_cast<TDECHashClass>(cls);
    // CryptIdentifier is virtual and needs an object, so classes without a factory are passed over
    // before CreateHash.
    if (!HashIsPasswordHash(hashClass) || cls->Factory == nullptr) continue;
    const auto instance = CreateHash(hashClass);
    const auto& password = static_cast<const TDECPasswordHash&>(*instance);
    if (AsciiSameText(password.CryptIdentifier(), wanted)) return hashClass;
  }
  throw EDECClassNotRegisteredException::CreateFmt("No class for crypt ID %s registered",
                                                   identity.c_str());
}

void TDECPasswordHash::FinishState() { WipeBytes(FSalt); }
