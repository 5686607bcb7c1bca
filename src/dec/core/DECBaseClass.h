#pragma once
// The root of every cipher, hash and format class: static class descriptors standing for
// class references, the identity computed from the class name, and the class registries.
//
// Each concrete C++ class has one constinit descriptor (name, parent, factory and the
// family's class functions). Each family's catalogue is a constexpr table of descriptors
// in registration order, so the order never depends on link order and a class missing
// from the build is a build error. Files also announce their descriptors with
// DEC_KNOWN_CLASS, which indexes the classes outside the registries by name.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dec/core/DECTypes.h"

// Only the low 32 bits are used.
inline constexpr std::int64_t IdentityBase = 0x25844852;

class TDECObject;

enum class TDECFamily : std::uint8_t { Cipher, Hash, Format };

struct TDECClassDesc {
  const char* Name;             // exactly the class name; part of the file format
  const TDECClassDesc* Parent;  // nullptr for the family root
  TDECFamily Family;
  TDECObject* (*Factory)();  // nullptr for abstract classes

  std::int64_t Identity() const;
  std::string ShortName() const;
  // True for this class and every class below it.
  bool InheritsFrom(const TDECClassDesc* ancestor) const;
};
using TDECClass = const TDECClassDesc*;

// Instances know their class descriptor, handed down from the most derived constructor
// (see DEC_CLASS_BODY), so base constructors can already read the class functions.
class TDECObject {
 public:
  explicit TDECObject(TDECClass cls) : FClass(cls) {}
  virtual ~TDECObject() = default;
  TDECObject(const TDECObject&) = delete;
  TDECObject& operator=(const TDECObject&) = delete;
  TDECClass ClassType() const { return FClass; }
  std::string ClassName() const { return FClass->Name; }
  std::int64_t Identity() const { return FClass->Identity(); }

 private:
  TDECClass FClass;
};

// Inside a class body: the class's descriptor and a constructor that passes the most
// derived descriptor down. DescType is the family's descriptor (TDECCipherClassDesc, ...).
#define DEC_CLASS_BODY(Name, Parent, DescType) \
 public:                                       \
  static const DescType ClassDesc;             \
  explicit Name(const DescType& cls = ClassDesc) : Parent(cls) {}

// The factory of a concrete class, for its descriptor.
template <typename T>
TDECObject* DECCreateInstance() {
  return new T();
}

std::string GetShortClassNameFromName(std::string_view className);
// CRC32 (low 32 bits of IdentityBase, "Z" * (256 - len) + upper-case name), zero-extended.
std::int64_t DECIdentityOfName(std::string_view className, std::uint32_t base = IdentityBase);

// Identity -> class, keeping registration order for deterministic walks and listings.
class TDECClassList {
 public:
  TDECClassList() = default;
  // The registry of a catalogue: Classes in their order.
  explicit TDECClassList(std::span<const TDECClass> classes) { AddAll(classes); }
  // Raises EDECException on a duplicate identity; the old entry stays.
  void Add(TDECClass cls);
  // Adds Classes in their order, as Add does.
  void AddAll(std::span<const TDECClass> classes);
  // Removes the entry of this class's identity, if any.
  void Remove(TDECClass cls);
  // Raises EDECClassNotRegisteredException "Class %s is not registered".
  TDECClass ClassByName(const std::string& name) const;
  TDECClass ClassByIdentity(std::int64_t identity) const;
  TDECClass FindByIdentity(std::int64_t identity) const;  // nullptr when absent
  // Full class names in registration order.
  std::vector<std::string> GetClassList() const;
  const std::vector<std::pair<std::int64_t, TDECClass>>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::int64_t, TDECClass>> entries_;
};

// Every class descriptor linked into the program, registered or not, in no particular order.
const std::vector<TDECClass>& KnownClasses();
// Looks up any known class by its full name (ASCII case-insensitive); nullptr when absent.
TDECClass FindKnownClass(std::string_view fullName);

namespace dec_detail {
bool AnnounceClass(TDECClass cls);
}

// Announces a class descriptor to KnownClasses(); use once at namespace scope in its .cpp.
#define DEC_KNOWN_CLASS(Desc) DEC_KNOWN_CLASS_AT(Desc, __LINE__)
#define DEC_KNOWN_CLASS_AT(Desc, Line) DEC_KNOWN_CLASS_NAMED(Desc, Line)
#define DEC_KNOWN_CLASS_NAMED(Desc, Line) \
  [[maybe_unused]] static const bool dec_known_##Line = ::dec_detail::AnnounceClass(&(Desc))
