/*
 * Turns a password and a container's parameters into key bytes. The password is first encoded for
 * its sub-format, then one dispatcher passes the bytes to the derivation function the parameters
 * select. PBKDF2 goes through a replaceable process-wide function pointer and is wrapped in
 * progress reports when the count is high. The fixed name password is parsed while compiling, and
 * the iteration limit is read from the environment on each call.
 */
#include "container/MorvexKeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dec/hash/DECHashAuthentication.h"
#include "platform/Exceptions.h"
#include "platform/TextEncoding.h"

namespace {

#ifdef MORVEX_FIXED_NAME_PASSWORD
constexpr std::string_view kFixedNamePasswordHex = MORVEX_FIXED_NAME_PASSWORD;
#else
constexpr std::string_view kFixedNamePasswordHex = "A7A79D32A8B84122";
#endif

// Being consteval, a throw reached here is a compile error, so nothing is left to check at run
// time.
consteval int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw "MORVEX_FIXED_NAME_PASSWORD must be 16 hexadecimal digits";
}

// A malformed build option stops the build here instead of producing unreadable files.
consteval std::array<std::uint8_t, 8> ParseFixedNamePassword(std::string_view hex) {
  // The length is checked first because the loop below reads exactly 16 characters by index.
  if (hex.size() != 16) throw "MORVEX_FIXED_NAME_PASSWORD must be 16 hexadecimal digits";
  std::array<std::uint8_t, 8> bytes{};
  // Two digits make one byte, high digit first: "1F" gives 1 * 16 + 15 = 31.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  return bytes;
}

constexpr std::array<std::uint8_t, 8> kFixedNamePassword =
    ParseFixedNamePassword(kFixedNamePasswordHex);

// Below this count a derivation is over before anyone would wait for it.
constexpr std::int32_t kReportedIterations = 100000;

TBytes LibraryPbkdf2(TDECHashClass hash, TByteView data, TByteView seed, std::int32_t iterations,
                     std::int32_t keySize) {
  return TDECHashAuthentication::PBKDF2(hash, data, seed, iterations, keySize);
}

// Read at each PBKDF2 derivation, so a replacement counts from the next call onwards.
TPbkdf2Derivation pbkdf2 = LibraryPbkdf2;

TSecretBytes DerivePbkdf2(TDECHashClass hash, TByteView data, TByteView seed,
                          std::int32_t iterations, std::int32_t keySize,
                          const TMvProgressEvent& onProgress) {
  // The comparison is strict: 100000 iterations stay silent, 100001 are reported.
  const bool reported = onProgress && iterations > kReportedIterations;
  // The derivation itself gives no intermediate positions, so the caller sees 0 before it and the
  // full count after it. If it throws, no Finished report follows.
  if (reported) onProgress(iterations, 0, "Derive key", TMvProgressState::Started);
  TSecretBytes key = KeptSecret(pbkdf2(hash, data, seed, iterations, keySize));
  if (reported) {
    onProgress(iterations, iterations, "Derive key", TMvProgressState::Processing);
    onProgress(iterations, iterations, "Derive key", TMvProgressState::Finished);
  }
  return key;
}

}  // namespace

TSecretBytes Morvex4X_PasswordBytes(const std::string& password, TMv4FormatVersion version) {
  if (version >= fvMv50) return TSecretBytes(password.begin(), password.end());
  // A Windows-1252 character takes one byte and its UTF-8 form at least one, so the password's own
  // length is always enough room. The buffer is then cut to the count written: "é" shrinks from
  // two bytes to one.
  TSecretBytes bytes(password.size());
  bytes.resize(Utf8ToWindows1252(password, bytes));
  return bytes;
}

TSecretBytes Morvex4X_DeriveKey(TKdfVersion kdf, TDECHashClass hash, TByteView data, TByteView seed,
                                std::int32_t iterations, std::int32_t keySize,
                                const TMvProgressEvent& onProgress) {
  using A = TDECHashAuthentication;
  switch (kdf) {
    case kvKdf1:
      return KeptSecret(A::KDF1(hash, data, seed, keySize));
    case kvKdf2:
      return KeptSecret(A::KDF2(hash, data, seed, keySize));
    case kvKdf3:
      return KeptSecret(A::KDF3(hash, data, seed, keySize));
    case kvKdfx:
      return KeptSecret(A::KDFx(hash, data, seed, keySize, 1));
    case kvPbkdf2:
      // Only this branch uses the iteration count and the progress callback.
      return DerivePbkdf2(hash, data, seed, iterations, keySize, onProgress);
    case kvUnknown:
      break;
  }
  throw EAssertionFailed("Unknown key derivation function");
}

TSecretBytes Morvex4X_FixedNamePassword() {
  return TSecretBytes(kFixedNamePassword.begin(), kFixedNamePassword.end());
}

std::int32_t Morvex4X_MaxIterations() {
  const char* text = std::getenv("MORVEX_MAX_ITERATIONS");
  std::int32_t value = 0;
  if (text == nullptr) return DefaultMaxIterations;
  const char* end = text + std::strlen(text);
  // The whole text must be a decimal number that fits 32 bits. "2e7" stops at the "e", and an
  // empty or overflowing text fails, so each of these leaves the default in force.
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc{} || stop != end) return DefaultMaxIterations;
  // "20000000" raises the limit to 20000000, while "5000" still gives 10000000.
  return std::max(value, DefaultMaxIterations);
}

void Morvex4X_ReplacePbkdf2(TPbkdf2Derivation derivation) {
  pbkdf2 = derivation != nullptr ? derivation : LibraryPbkdf2;
}
