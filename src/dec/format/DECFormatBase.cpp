/*
 * Routes each format call through the function pointers of the descriptor it is made on and keeps
 * the list that lookups by name and identity search. The string and pointer overloads turn their
 * argument into a byte view, and those of Encode and Decode pass it to the view overload, which
 * answers empty input itself, and convert the result back. The descriptor goes along as the first
 * argument, so functions shared by several classes still see the table and name of the class that
 * was called.
 */
#include "dec/format/DECFormatBase.h"

#include <algorithm>

#include "dec/format/DECFormat.h"

namespace {

[[noreturn]] void AbstractFormat(const TDECFormatClassDesc& cls) {
  RaiseAbstractError(cls.ShortName());
}

TBytes AbstractCode(const TDECFormatClassDesc& cls, TByteView) { AbstractFormat(cls); }
bool AbstractIsValid(const TDECFormatClassDesc& cls, TByteView) { AbstractFormat(cls); }

TBytes CopyCode(const TDECFormatClassDesc&, TByteView source) {
  return TBytes(source.begin(), source.end());
}
bool CopyIsValid(const TDECFormatClassDesc&, TByteView) { return true; }

// One function fills both coding slots because the signatures are equal; whichever is reached, the
// error carries the short name of the class called.
constexpr TDECFormatFunctions AbstractFunctions{&AbstractCode, &AbstractCode, &AbstractIsValid};
constexpr TDECFormatFunctions CopyFunctions{&CopyCode, &CopyCode, &CopyIsValid};

// Tests the size before the cast, since a negative value would become a huge std::size_t. The
// pointer is not used for sizes below 1, so it may then be null.
TByteView ViewOf(const void* data, std::int32_t size) {
  if (size < 1) return {};
  return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

}  // namespace

// constinit has the descriptor initialised at compile time, so initialisers in other source files
// can use it whatever order they run in.
constinit const TDECFormatClassDesc TDECFormat::ClassDesc{
    {"TDECFormat", nullptr, TDECFamily::Format, nullptr}, AbstractFunctions, "", ""};
DEC_KNOWN_CLASS(TDECFormat::ClassDesc);

DEC_DEFINE_FORMAT_CLASS(TFormat_Copy, TDECFormat, CopyFunctions, "", "");

TBytes TDECFormatClassDesc::Encode(TByteView data) const {
  if (data.empty()) return {};
  return Functions.FormatEncode(*this, data);
}

RawByteString TDECFormatClassDesc::Encode(const RawByteString& data) const {
  return AsRaw(Encode(AsView(data)));
}

RawByteString TDECFormatClassDesc::Encode(const void* data, std::int32_t size) const {
  return AsRaw(Encode(ViewOf(data, size)));
}

TBytes TDECFormatClassDesc::Decode(TByteView data) const {
  if (data.empty()) return {};
  return Functions.FormatDecode(*this, data);
}

RawByteString TDECFormatClassDesc::Decode(const RawByteString& data) const {
  return AsRaw(Decode(AsView(data)));
}

RawByteString TDECFormatClassDesc::Decode(const void* data, std::int32_t size) const {
  return AsRaw(Decode(ViewOf(data, size)));
}

bool TDECFormatClassDesc::IsValid(TByteView data) const {
  return data.empty() || Functions.FormatIsValid(*this, data);
}

bool TDECFormatClassDesc::IsValid(const RawByteString& data) const { return IsValid(AsView(data)); }

// Unlike the view overload this has no shortcut for empty input: with size 0, TDECFormat raises
// its abstract error here but returns true there.
bool TDECFormatClassDesc::IsValid(const void* data, std::int32_t size) const {
  if (size < 0) return false;
  return Functions.FormatIsValid(*this, ViewOf(data, size));
}

namespace {

// The registration order is part of the program's behaviour (listings, walks by index).
constexpr TDECClass kFormatCatalogue[] = {
    &TFormat_Copy::ClassDesc,        &TFormat_HEX::ClassDesc,
    &TFormat_HEXL::ClassDesc,        &TFormat_DECMIME32::ClassDesc,
    &TFormat_Base32::ClassDesc,      &TFormat_Base64::ClassDesc,
    &TFormat_Radix64::ClassDesc,     &TFormat_BCryptBSD::ClassDesc,
    &TFormat_UU::ClassDesc,          &TFormat_XX::ClassDesc,
    &TFormat_ESCAPE::ClassDesc,      &TFormat_BigEndian16::ClassDesc,
    &TFormat_BigEndian32::ClassDesc, &TFormat_BigEndian64::ClassDesc,
    &TFormat_UTF8::ClassDesc,        &TFormat_UTF16::ClassDesc,
};

}  // namespace

// The list is built once, on the first call, and the language makes that safe between threads;
// callers share the one object.
const TDECClassList& TDECFormat::ClassList() {
  static const TDECClassList list(kFormatCatalogue);
  return list;
}

// The downcast holds because kFormatCatalogue contains nothing but TDECFormatClassDesc objects; an
// entry of another kind would break both lookups.
TDECFormatClass TDECFormat::ClassByName(const std::string& name) {
  return static_cast<TDECFormatClass>(ClassList().ClassByName(name));
}

TDECFormatClass TDECFormat::ClassByIdentity(std::int64_t identity) {
  return static_cast<TDECFormatClass>(ClassList().ClassByIdentity(identity));
}

std::uint8_t TDECFormat::UpCaseBinary(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 'a' + 'A') : b;
}

std::int32_t TDECFormat::TableFindBinary(std::uint8_t value, TByteView table, std::int32_t len) {
  // Signed arithmetic turns an empty table into -1, so the loop never starts; a negative len ends
  // the same way. With 32 entries, a len of 100 is cut to 31.
  const std::int64_t end = std::min<std::int64_t>(len, static_cast<std::int64_t>(table.size()) - 1);
  for (std::int32_t p = 0; p <= end; ++p)
    if (table[static_cast<std::size_t>(p)] == value) return p;
  return -1;
}

TDECFormatClass ValidFormat(TDECFormatClass format) {
  return format != nullptr ? format : &TFormat_Copy::ClassDesc;
}
