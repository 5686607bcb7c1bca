/*
 * Reduces an input path to the name a container keeps and, for sub-format 3, encrypts that name
 * with the header's cipher. The stored name must be in the header before it is encrypted, since
 * encryption takes its text, key choice and IV from there.
 */
#include "container/MorvexNameField.h"

#include "container/MorvexKeys.h"
#include "container/MorvexMessages.h"
#include "dec/core/DECUtf16.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

namespace {

// The length byte of sub-formats 4 and 5.
constexpr std::size_t kMaxStoredNameLength = 255;

}  // namespace

std::string Morvex4X_StoredName(const std::string& inFile, const TMV4Parameters& params) {
  // The trailing delimiter goes first, so a folder given as "a/b/" yields "b" and not an empty
  // name.
  std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(inFile));
  const bool exposed = params.ContainFileOrigName == fpExpose;
  // The limit counts UTF-8 bytes, not characters: 255 bytes pass, 256 are refused, and "é" counts
  // as two.
  if (params.Mv4FormatVersion >= fvMv50 && exposed && name.size() > kMaxStoredNameLength)
    throw Exception(SFileNameTooLong);
  return exposed || params.Mv4FormatVersion == fvMv41FinalCancelled ? name : "";
}

TBytes Morvex4X_EncryptName(const TContainerHeader& header, const TSecretBytes& userKey) {
  TSecretBytes fixedKey;
  if (!header.NameWithUserKey)
    fixedKey =
        Morvex4X_DeriveKey(header.KDF, header.HashClass, Morvex4X_FixedNamePassword(), header.Seed,
                           header.Iterations, static_cast<std::int32_t>(userKey.size()));
  const TSecretBytes plain = Utf16LEBytesAs<TSecretBytes>(Utf8ToUtf16(header.Name));
  TDECFormattedCipher& cipher = *header.Cipher;
  // This keys the header's own cipher object, so it must be initialised again before it encrypts
  // anything under a different key.
  cipher.Init(header.NameWithUserKey ? userKey : fixedKey, header.IV, header.IVFiller,
              cipher.PaddingMode());
  TBytes encrypted = cipher.EncodeBytes(plain);
  cipher.Done();
  return encrypted;
}
