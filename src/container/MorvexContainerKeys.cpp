/*
 * Derives the byte strings that encoder and decoder must compute identically: password bytes,
 * keys, the plaintext integrity value and the closing bytes. The functions keep no state between
 * calls; the sub-format or the key-derivation choice selects the recipe. A change to any recipe
 * changes the result for containers that already exist.
 */
#include "container/MorvexContainerKeys.h"

#include <cctype>

#include "container/MorvexSecrets.h"
#include "dec/hash/DECHashAuthentication.h"
#include "platform/Base64.h"
#include "platform/Exceptions.h"
#include "platform/TextEncoding.h"

namespace {

#ifdef MORVEX_FIXED_NAME_PASSWORD
constexpr const char* kFixedNamePasswordHex = MORVEX_FIXED_NAME_PASSWORD;
#else
constexpr const char* kFixedNamePasswordHex = "A7A79D32A8B84122";
#endif

// Returns 0 to 15, or -1 for any other character, so a bad character cannot pass for a zero digit.
// 'B' is lowered to 'b' and gives 1 + 10 = 11. The cast is needed because tolower is undefined for
// most negative values.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

TBytes Concat(std::initializer_list<TByteView> parts) {
  TBytes result;
  for (TByteView part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

TBytes Digest(TDECHashClass hashClass, TByteView data) {
  const auto hash = CreateHash(hashClass);
  return hash->CalcBytes(data);
}

}  // namespace

TBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version) {
  // The comparison relies on the order of the enumeration. An é is the two bytes C3 A9 in UTF-8
  // but the single byte E9 in Windows-1252, so the wrong branch would derive another key.
  const std::string bytes = version >= fvMv50 ? password : Utf8ToWindows1252(password);
  return TBytes(bytes.begin(), bytes.end());
}

TBytes Morvex4X_DeriveKey(TDECHashClass hashClass, TKdfVersion kdf, TByteView password,
                          TByteView seed, std::int32_t iterations, std::int32_t keySize) {
  using Auth = TDECHashAuthentication;
  switch (kdf) {
    case kvKdf1:
      return Auth::KDF1(hashClass, password, seed, keySize);
    case kvKdf2:
      return Auth::KDF2(hashClass, password, seed, keySize);
    case kvKdf3:
      return Auth::KDF3(hashClass, password, seed, keySize);
    case kvKdfx:
      return Auth::KDFx(hashClass, password, seed, keySize, 1);
    case kvPbkdf2:
      return Auth::PBKDF2(hashClass, password, seed, iterations, keySize);
    case kvUnknown:
      break;
  }
  // Placed after the switch rather than in a default case, so values outside the enumeration also
  // end here.
  throw EAssertionFailed("Unknown key derivation function");
}

TBytes Morvex4X_FixedNamePassword() {
  TBytes bytes;
  int high = -1;
  for (const char* c = kFixedNamePasswordHex; *c != '\0'; ++c) {
    if (*c == ' ') continue;
    const int digit = HexDigit(*c);
    Assert(digit >= 0, "The configured name password is no hexadecimal text");
    // A negative high means the first digit of a pair is awaited: 'A' stores 10, then '7'
    // completes 10 << 4 | 7 = 0xA7.
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  // An odd number of digits leaves high at 0 or above and fails here.
  Assert(high < 0 && bytes.size() == 8, "The configured name password must be 8 bytes");
  return bytes;
}

TBytes Morvex4X_IntegrityValue(TMv4FormatVersion version, TDECHashClass hashClass,
                               TByteView plainDigest, TByteView seed, TByteView password) {
  switch (version) {
    case fvMv40:
      return TBytes(plainDigest.begin(), plainDigest.end());
    case fvMv41Beta: {
      TBytes message = Concat({plainDigest, seed, password});
      // Declared after the buffer, the guard is destroyed before it and still finds the bytes,
      // once the digest has been computed.
      const TWipeGuard wipe{&message};
      return Digest(hashClass, message);
    }
    case fvMv41FinalCancelled: {
      TBytes inner = Concat({seed, password});
      TBytes level1 = Digest(hashClass, inner);
      TBytes middle = Concat({seed, level1});
      TBytes level2 = Digest(hashClass, middle);
      TBytes outer = Concat({plainDigest, seed, level2});
      const TWipeGuard wipe{&inner, &level1, &middle, &level2, &outer};
      return Digest(hashClass, outer);
    }
    default:
      throw EAssertionFailed("Sub-format has no integrity value of the plaintext");
  }
}

TBytes Morvex4X_Terminus(TMv4FormatVersion version) {
  if (version == fvMv41Beta) {
    // Ten characters give 16 of Base64 with padding, so this terminus is 16 bytes long.
    const std::string text = Base64EncodeMime("MVTERMINUS");
    return TBytes(text.begin(), text.end());
  }
  if (version == fvMv41FinalCancelled) return {0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA};
  return {};
}
