/*
 * Identifies classes by a CRC of their names and looks up their descriptors. TDECClassList is a
 * registry that finds a class by name or identity and refuses two entries with the same identity.
 * Apart from it, one program-wide store collects the descriptors passed to AnnounceClass, which
 * KnownClasses and FindKnownClass read. Both hold plain pointers, so a descriptor must outlive its
 * entry.
 */
#include "dec/core/DECBaseClass.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "dec/core/DECCRC.h"
#include "platform/AsciiText.h"

namespace {

std::vector<TDECClass>& KnownClassStore() {
  // Created on first use, because announcements run while other files' static objects are being
  // initialized, in an order that is not fixed between files.
  static std::vector<TDECClass> store;
  return store;
}

}  // namespace

void RaiseAbstractError(const std::string& shortClassName) {
  throw EDECAbstractError::CreateFmt("Abstract Error: %s is not implemented",
                                     shortClassName.c_str());
}

std::string GetShortClassNameFromName(std::string_view className) {
  // The first underscore counts: "TCipher_XTEA_DEC52" becomes "XTEA_DEC52".
  const auto underscore = className.find('_');
  if (underscore == std::string_view::npos) return std::string(className);
  return std::string(className.substr(underscore + 1));
}

namespace {

constexpr std::size_t kSignatureSize = 256;

// The registries work out the identity of every class at start-up, all from the usual base:
// the CRC after each length of the run of 'Z's before the name is computed once for it.
std::uint32_t CRC32AfterFiller(std::uint32_t base, std::size_t length) {
  static const std::array<std::uint32_t, kSignatureSize + 1> usual = [] {
    // Entry i is the CRC after i filler characters. The extra entry makes room for both 0 and 256.
    std::array<std::uint32_t, kSignatureSize + 1> states{};
    states[0] = static_cast<std::uint32_t>(IdentityBase);
    for (std::size_t i = 1; i <= kSignatureSize; ++i) states[i] = CRC32(states[i - 1], "Z", 1);
    return states;
  }();
  if (base == static_cast<std::uint32_t>(IdentityBase)) return usual[length];
  const std::string filler(length, 'Z');
  return CRC32(base, filler.data(), static_cast<std::uint32_t>(length));
}

}  // namespace

// Filler and name together make 256 characters: the 11 of "TCipher_TEA" follow 245 times 'Z'. A
// name of 256 or more gets no filler. Upper-casing makes the identity independent of case, and
// CRC32 can simply continue from the filler's value.
std::int64_t DECIdentityOfName(std::string_view className, std::uint32_t base) {
  const std::size_t filler =
      className.size() < kSignatureSize ? kSignatureSize - className.size() : 0;
  const std::string name = AsciiUpperCase(className);
  return CRC32(CRC32AfterFiller(base, filler), name.data(),
               static_cast<std::uint32_t>(name.size()));
}

std::int64_t TDECClassDesc::Identity() const {
  return DECIdentityOfName(Name, static_cast<std::uint32_t>(IdentityBase));
}

std::string TDECClassDesc::ShortName() const { return GetShortClassNameFromName(Name); }

bool TDECClassDesc::InheritsFrom(const TDECClassDesc* ancestor) const {
  // Compares descriptor addresses, not names. A null ancestor gives false, since the walk ends
  // before comparing null.
  for (const TDECClassDesc* c = this; c != nullptr; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

void TDECClassList::Add(TDECClass cls) {
  const std::int64_t identity = cls->Identity();
  // The check comes before the insertion, so a refused class leaves the list unchanged.
  if (FindByIdentity(identity) != nullptr)
    throw EDECException::CreateFmt("Duplicate class identity %.8X (%s)",
                                   static_cast<unsigned>(identity), cls->Name);
  entries_.emplace_back(identity, cls);
}

void TDECClassList::AddAll(std::span<const TDECClass> classes) {
  // If one class is refused, those before it stay registered and those after it are not added.
  for (TDECClass cls : classes) Add(cls);
}

void TDECClassList::Remove(TDECClass cls) {
  const std::int64_t identity = cls->Identity();
  // Matches by identity, so the entry goes even if it holds another descriptor with the same name.
  std::erase_if(entries_, [identity](const auto& e) { return e.first == identity; });
}

TDECClass TDECClassList::ClassByName(const std::string& name) const {
  if (!name.empty()) {
    // A name without an underscore is compared with short names, so "tea" finds TCipher_TEA; with
    // one, it is compared with full names. The first match in registration order wins, and an
    // empty name goes straight to the exception.
    const bool isShortName = GetShortClassNameFromName(name) == name;
    for (const auto& [identity, cls] : entries_) {
      const bool match =
          isShortName ? AsciiSameText(cls->ShortName(), name) : AsciiSameText(cls->Name, name);
      if (match) return cls;
    }
  }
  throw EDECClassNotRegisteredException::CreateFmt("Class %s is not registered", name.c_str());
}

TDECClass TDECClassList::FindByIdentity(std::int64_t identity) const {
  for (const auto& [id, cls] : entries_)
    if (id == identity) return cls;
  return nullptr;
}

TDECClass TDECClassList::ClassByIdentity(std::int64_t identity) const {
  if (TDECClass cls = FindByIdentity(identity)) return cls;
  throw EDECClassNotRegisteredException::CreateFmt(
      "Class %s is not registered",
      FormatText("%.8llX", static_cast<unsigned long long>(identity)).c_str());
}

std::vector<std::string> TDECClassList::GetClassList() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.emplace_back(entry.second->Name);
  return names;
}

const std::vector<TDECClass>& KnownClasses() { return KnownClassStore(); }

TDECClass FindKnownClass(std::string_view fullName) {
  for (TDECClass cls : KnownClassStore())
    if (AsciiSameText(cls->Name, fullName)) return cls;
  return nullptr;
}

namespace dec_detail {
bool AnnounceClass(TDECClass cls) {
  // Appends without checking for duplicates. The constant result lets DEC_KNOWN_CLASS make the
  // call as the initializer of a static bool.
  KnownClassStore().push_back(cls);
  return true;
}
}  // namespace dec_detail
