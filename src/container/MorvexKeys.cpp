#include "container/MorvexKeys.h"

#include <array>
#include <string_view>

#include "dec/core/DECUtil.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Exceptions.h"
#include "platform/TextEncoding.h"

namespace {

#ifdef MORVEX_FIXED_NAME_PASSWORD
constexpr std::string_view kFixedNamePasswordHex = MORVEX_FIXED_NAME_PASSWORD;
#else
constexpr std::string_view kFixedNamePasswordHex = "A709E358F2469B21";
#endif

consteval int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "MORVEX_FIXED_NAME_PASSWORD must be 16 hexadecimal digits";
}

// A malformed build option stops the build here instead of producing unreadable files.
consteval std::array<std::uint8_t, 8> ParseFixedNamePassword(std::string_view hex) {
  if (hex.size() != 16) throw "MORVEX_FIXED_NAME_PASSWORD must be 16 hexadecimal digits";
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  return bytes;
}

constexpr std::array<std::uint8_t, 8> kFixedNamePassword =
    ParseFixedNamePassword(kFixedNamePasswordHex);

}  // namespace

TBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version) {
  std::string converted = version >= fvMv50 ? password : Utf8ToWindows1252(password);
  TBytes bytes(converted.begin(), converted.end());
  WipeBytes(converted);
  return bytes;
}

TBytes Morvex4X_DeriveKey(TKdfVersion kdf, TDECHashClass hash, TByteView data, TByteView seed,
                          std::int32_t iterations, std::int32_t keySize) {
  using A = TDECHashAuthentication;
  switch (kdf) {
    case kvKdf1:
      return A::KDF1(hash, data, seed, keySize);
    case kvKdf2:
      return A::KDF2(hash, data, seed, keySize);
    case kvKdf3:
      return A::KDF3(hash, data, seed, keySize);
    case kvKdfx:
      return A::KDFx(hash, data, seed, keySize, 1);
    case kvPbkdf2:
      return A::PBKDF2(hash, data, seed, iterations, keySize);
    case kvUnknown:
      break;
  }
  throw EAssertionFailed("Unknown key derivation function");
}

TBytes Morvex4X_FixedNamePassword() {
  return TBytes(kFixedNamePassword.begin(), kFixedNamePassword.end());
}
