/*
 * Converts class names to the numeric identities stored in containers, and back again. There is no
 * stored reverse table: a lookup walks the registry and recomputes identities through
 * MV_DEC_Identity until one matches, so writing and reading share the same name rules. The class
 * found is the one the identity names; for sub-formats 0 to 3, MV_DEC_LegacyCipherVariant must
 * then pick the class that does the encryption. The OID functions stand apart from this and depend
 * on the sub-format number alone.
 */
#include "container/MorvexIdentity.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "dec/cipher/DECCipherBase.h"
#include "dec/cipher/algorithms/SCOP.h"
#include "dec/cipher/algorithms/Shark.h"
#include "dec/cipher/algorithms/TEA.h"
#include "dec/hash/DECHashBase.h"
#include "platform/Exceptions.h"

namespace {

// Classes renamed since the old sub-formats were written: current name, old name.
constexpr std::pair<std::string_view, std::string_view> kLegacyAliases[] = {
    {"THash_SHA0", "THash_SHA"},
    {"THash_Whirlpool0", "THash_Whirlpool"},
    {"TCipher_AES", "TCipher_Rijndael"},
    {"TCipher_Magma", "TCipher_Gost"},
};

// These are the old spellings: TCipher_Rijndael is here but TCipher_AES is not, so a current name
// has to go through LegacyName before it is looked up.
constexpr std::string_view kLegacyClassNames[] = {
    "TCipher_1DES",     "TCipher_2DDES",    "TCipher_2DES",     "TCipher_3DDES",
    "TCipher_3DES",     "TCipher_3TDES",    "TCipher_3Way",     "TCipher_Blowfish",
    "TCipher_Cast128",  "TCipher_Cast256",  "TCipher_Gost",     "TCipher_IDEA",
    "TCipher_Mars",     "TCipher_Misty",    "TCipher_NewDES",   "TCipher_Q128",
    "TCipher_RC2",      "TCipher_RC4",      "TCipher_RC5",      "TCipher_RC6",
    "TCipher_Rijndael", "TCipher_SAFER",    "TCipher_SCOP",     "TCipher_Sapphire",
    "TCipher_Shark",    "TCipher_Skipjack", "TCipher_Square",   "TCipher_TEA",
    "TCipher_TEAN",     "TCipher_Twofish",  "THash_Haval128",   "THash_Haval160",
    "THash_Haval192",   "THash_Haval224",   "THash_Haval256",   "THash_MD2",
    "THash_MD4",        "THash_MD5",        "THash_Panama",     "THash_RipeMD128",
    "THash_RipeMD160",  "THash_RipeMD256",  "THash_RipeMD320",  "THash_SHA",
    "THash_SHA1",       "THash_SHA256",     "THash_SHA384",     "THash_SHA512",
    "THash_Sapphire",   "THash_Snefru128",  "THash_Snefru256",  "THash_Square",
    "THash_Tiger",      "THash_Whirlpool",  "THash_Whirlpool1",
};

// The result views either a literal of the alias table or the caller's own string, which must
// therefore outlive it. No old name is also a current name in the table, so at most one
// replacement happens.
std::string_view LegacyName(std::string_view name) {
  for (const auto& [current, old] : kLegacyAliases)
    if (name == current) name = old;
  return name;
}

// The first class of the registry with the identity, or null. Skip passes over classes.
TDECClass FindById(const TDECClassList& registry, std::int64_t base, std::int64_t identity,
                   bool legacy, bool (*skip)(TDECClass)) {
  for (const auto& [registeredIdentity, cls] : registry.Entries()) {
    (void)registeredIdentity;  // the registry's own key is the library identity, not ours
    // Skipped before the comparison, so a passed-over class cannot hide a later one with the same
    // identity.
    if (skip != nullptr && skip(cls)) continue;
    // A class without an identity (-1) matches nothing, whatever is sought.
    const std::int64_t own = MV_DEC_Identity(base, cls->Name, legacy);
    if (own >= 0 && own == identity) return cls;
  }
  return nullptr;
}

bool IsLegacyXorSequenceCipher(TDECClass cls) {
  // The downcast holds because this test is used with the cipher registry alone; a hash class must
  // not be passed to it.
  return static_cast<TDECCipherClass>(cls)->LegacyXorSequence;
}

[[noreturn]] void RaiseNotFound(const char* fmt, std::int64_t identity, std::int64_t base) {
  // Masking keeps both numbers to the eight hex digits of the format; an identity of -1 would
  // print as 0xFFFFFFFF.
  throw Exception::CreateFmt(fmt, static_cast<unsigned>(identity & 0xFFFFFFFF),
                             static_cast<unsigned>(base & 0xFFFFFFFF));
}

}  // namespace

bool MV_DEC_IsLegacyClassName(const std::string& name) {
  return std::ranges::find(kLegacyClassNames, std::string_view(name)) !=
         std::end(kLegacyClassNames);
}

std::int64_t MV_DEC_Identity(std::int64_t base, const std::string& className, bool legacy) {
  // Renaming comes before the membership test and the calculation. With legacy set, TCipher_AES is
  // looked up and computed as TCipher_Rijndael, so both names yield one identity; without it, the
  // name is used exactly as given.
  const std::string name = legacy ? std::string(LegacyName(className)) : className;
  if (legacy && !MV_DEC_IsLegacyClassName(name)) return -1;
  return DECIdentityOfName(name, static_cast<std::uint32_t>(base & 0xFFFFFFFF));
}

TDECHashClass MV_DEC_HashById(std::int64_t base, std::int64_t identity, bool legacy,
                              bool noException) {
  // No skip function is given, so the search considers the hash registry without exclusions.
  const TDECClass cls = FindById(TDECHash::ClassList(), base, identity, legacy, nullptr);
  if (cls == nullptr && !noException)
    RaiseNotFound("Hash ID 0x%.8X with base 0x%.8X not found", identity, base);
  return static_cast<TDECHashClass>(cls);
}

TDECCipherClass MV_DEC_CipherById(std::int64_t base, std::int64_t identity, bool legacy,
                                  bool noException) {
  const TDECClass cls =
      FindById(TDECCipher::ClassList(), base, identity, legacy, IsLegacyXorSequenceCipher);
  if (cls == nullptr && !noException)
    RaiseNotFound("Cipher ID 0x%.8X with base 0x%.8X not found", identity, base);
  return static_cast<TDECCipherClass>(cls);
}

// The result is for creating the cipher, not for naming it: the writer puts the original class in
// the header and computes the stored identity from that.
TDECCipherClass MV_DEC_LegacyCipherVariant(TDECCipherClass cls) {
  static const std::pair<TDECClass, TDECClass> kVariants[] = {
      {&TCipher_SCOP::ClassDesc, &TCipher_SCOP_DEC52::ClassDesc},
      {&TCipher_Shark::ClassDesc, &TCipher_Shark_DEC52::ClassDesc},
      {&TCipher_TEAN::ClassDesc, &TCipher_XTEA_DEC52::ClassDesc},
  };
  // Descriptors are compared by address and replaced once, so passing in a variant such as
  // TCipher_SCOP_DEC52 returns it unchanged.
  for (const auto& [current, earlier] : kVariants)
    if (cls == current) return static_cast<TDECCipherClass>(earlier);
  return cls;
}

std::string Morvex4X_Oid(TMv4FormatVersion version) {
  return "1.3.6.1.4.1.61947.2.2.1.4." + std::to_string(static_cast<unsigned>(version));
}

// The 31 bytes are 26 for the OID prefix, one digit for the sub-format, two brackets and CR LF; a
// two-digit number would lengthen the line.
std::string Morvex4X_OidLine(TMv4FormatVersion version) {
  std::string line = "[";
  line += Morvex4X_Oid(version);
  line += "]\r\n";
  return line;
}
