/*
 * Turns a container record into labelled English lines. Morvex4X_PrintFileInfo walks the record in
 * a fixed order and appends through Add, while the helpers above it choose the wording: ordinals
 * index the name tables, classes give their shortened names, and absent values read "unknown".
 * Null classes and ordinals outside the tables still produce a line instead of a failure. The
 * iteration and GCM tag lines depend on the settings, so the number of lines varies.
 */
#include "container/MorvexFileInfoReport.h"

#include <ctime>

#include "dec/cipher/DECCipherBase.h"
#include "dec/hash/DECHashBase.h"
#include "platform/Format.h"
#include "platform/PrintableText.h"
#include "util/MorvexFileAnalysis.h"

namespace {

// Position is the sub-format number, so a name inserted in the middle would mislabel the
// sub-formats after it.
constexpr const char* kSubFormatNames[] = {"Orsolan Example File", "Morvex 4.0",
                                           "Morvex 4.1 Beta",      "Morvex 4.1 Final (Cancelled)",
                                           "Morvex 5.0",           "Morvex 5.1"};
// Entry 0 is a real ordinal spelled "Unknown"; the lower-case "unknown" in a report means the
// ordinal lay outside the table.
constexpr const char* kKdfNames[] = {"Unknown", "KDF1", "KDF2", "KDF3", "KDFx", "PBKDF2"};
constexpr const char* kModeNames[] = {
    "CTSx = double CBC, with CFS8 padding of truncated final block",
    "CBCx = Cipher Block Chaining, with CFB8 padding of truncated final block",
    "CFB8 = 8bit Cipher Feedback mode",
    "CFBx = CFB on Blocksize of Cipher",
    "OFB8 = 8bit Output Feedback mode",
    "OFBx = OFB on Blocksize bytes",
    "CFS8 = 8Bit CFS, double CFB",
    "CFSx = CFS on Blocksize bytes",
    "ECBx = Electronic Code Book",
    "GCM = Galois Counter Mode"};
constexpr const char* kPaddingNames[] = {"None",       "PKCS#5",    "PKCS#7",
                                         "ANSI X9.23", "ISO 10126", "ISO 7816"};
// Indexed by sub-format as well, so the repeated texts must stay: 2 and 3 share one scheme, 4 and
// 5 another.
constexpr const char* kIntegrityNames[] = {"DEC CalcMac",
                                           "Hash of source data",
                                           "Nested Hash of source data with password",
                                           "Nested Hash of source data with password",
                                           "Encrypt-then-HMAC",
                                           "Encrypt-then-HMAC"};

// The reader refuses ordinals outside the tables; a hand-made record still gets a line.
template <std::size_t N>
const char* NameOf(const char* const (&names)[N], unsigned ordinal) {
  // N comes from the array itself: with the six sub-format names, 5 gives "Morvex 5.1" and 6 gives
  // "unknown". A negative value converted to unsigned becomes large and fails the same test.
  return ordinal < N ? names[ordinal] : "unknown";
}

const char* YesNo(bool value) { return value ? "Yes" : "No"; }

// The class name without the first occurrence of Prefix.
std::string ShortName(const TDECClassDesc* cls, const std::string& prefix) {
  if (cls == nullptr) return "unknown";
  // Works on a copy, leaving the class descriptor untouched: "THash_SHA256" becomes "SHA256", and
  // a name without the prefix is returned whole.
  std::string name = cls->Name;
  const std::size_t at = name.find(prefix);
  if (at != std::string::npos) name.erase(at, prefix.size());
  return name;
}

std::string FolderText(const TMV4FileInfo& info) {
  if (!info.IsCompressedFolder) return "No";
  const TMv4FormatVersion v = info.Parameters.Mv4FormatVersion;
  // The newer range must be tested first, because sub-formats 4 and 5 satisfy the next condition
  // too. Sub-format 0 passes neither and reads "No" even with the folder flag set.
  if (v >= fvMv50) return "Yes (7-Zip format)";
  if (v >= fvMv40) return "Yes (ZIP format)";
  return "No";
}

std::string EncryptedNameText(const TMV4Parameters& p) {
  // Sub-format 3 is the one that stores an encrypted name, so for the others a plain "No" would
  // suggest a choice that did not exist.
  if (p.Mv4FormatVersion != fvMv41FinalCancelled) return "not available";
  return YesNo(p.ContainFileOrigName == fpEncryptWithUserKey);
}

template <typename... Args>
void Add(std::vector<std::string>& lines, const char* fmt, Args... args) {
  // The arguments go to a printf-style format, so strings must be passed as c_str(). Pointers into
  // temporaries are fine here: they live until the calling statement ends, and the line is stored
  // as its own string.
  lines.push_back(FormatText(fmt, args...));
}

}  // namespace

std::string FormatContainerTime(std::int64_t unixSeconds) {
  const auto seconds = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  char text[64];
  // Three things can fail: the value may not survive a narrower time_t, localtime_r returns null
  // when the year does not fit, and strftime returns 0 when the text does not fit. In each case
  // the raw count of seconds is reported instead.
  if (static_cast<std::int64_t>(seconds) == unixSeconds && ::localtime_r(&seconds, &local) &&
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
    return text;
  return FormatText("%lld seconds since 1970-01-01 00:00 UTC", static_cast<long long>(unixSeconds));
}

void Morvex4X_PrintFileInfo(const TMV4FileInfo& info, std::vector<std::string>& lines) {
  const TMV4Parameters& p = info.Parameters;
  const std::string name = info.OrigFileName.empty() ? "unknown" : info.OrigFileName;
  // Just -1 means absent; a size of 0 is a genuine empty file and is formatted as such. For the
  // date below, -1 likewise hides the second before 1970.
  const std::string size = info.OrigFileSize == -1 ? "unknown" : FormatByteSize(info.OrigFileSize);
  const std::string date =
      info.OrigFileDate == -1 ? "unknown" : FormatContainerTime(info.OrigFileDate);

  Add(lines, "File Format: %s", "Morvex 4.x/5.x Encrypted File");
  Add(lines, "Sub-Format: %s", NameOf(kSubFormatNames, p.Mv4FormatVersion));
  Add(lines, "Is compressed folder: %s", FolderText(info).c_str());
  Add(lines, "Data additionally ZLib-compressed: %s", YesNo(info.IsZLibCompressed));
  Add(lines, "Original filename: %s", PrintableName(name).c_str());
  Add(lines, "Original filesize: %s", size.c_str());
  Add(lines, "Original datetime: %s", date.c_str());
  Add(lines, "Password Encrypted File Name: %s", EncryptedNameText(p).c_str());
  Add(lines, "Key Derivation Algorithm: %s", NameOf(kKdfNames, p.KDF));
  if (p.KDF == kvPbkdf2) Add(lines, "PBKDF Iterations: %d", p.PBKDF_Iterations);
  Add(lines, "Hashing Algorithm: %s", ShortName(p.HashClass, "THash_").c_str());
  Add(lines, "Hash Digest Size: %d",
      p.HashClass ? static_cast<int>(HashDigestSize(p.HashClass)) : 0);
  Add(lines, "Hash Block Size: %d", p.HashClass ? static_cast<int>(HashBlockSize(p.HashClass)) : 0);
  Add(lines, "Hash Seed Size: %d", p.SeedSize);
  // A null class gets a zeroed context, so the three size lines print 0 beside the name "unknown".
  const TCipherContext context = p.CipherClass ? p.CipherClass->Context() : TCipherContext{};
  Add(lines, "Encryption Algorithm: %s", ShortName(p.CipherClass, "TCipher_").c_str());
  Add(lines, "Cipher Key Size: %d", context.KeySize);
  Add(lines, "Cipher Block Size: %d", context.BlockSize);
  Add(lines, "Cipher Buffer Size: %d", context.BufferSize);
  Add(lines, "Cipher IV Size: %d", p.IVSizeInBytes);
  Add(lines, "Cipher IV Fill Byte: 0x%.2X", static_cast<unsigned>(p.IVFillByte));
  Add(lines, "Cipher Mode: %s", NameOf(kModeNames, p.CipherMode));
  Add(lines, "Cipher Padding Mode: %s", NameOf(kPaddingNames, p.PaddingMode));
  // The tag size is held in bytes but reported in bits: 16 bytes print as 128.
  if (p.CipherMode == cmGCM)
    Add(lines, "GCM Auth Tag Size: %d bits", 8 * static_cast<int>(p.GCMAuthTagSizeInBytes));
  Add(lines, "Message Authentication: %s", NameOf(kIntegrityNames, p.Mv4FormatVersion));
}
