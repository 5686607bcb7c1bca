#pragma once
// TDECFormat: the root of the binary-to-text formats. Formats are used by class and never
// instantiated, so a format's descriptor carries its class functions as function pointers
// that receive the descriptor they were called through (the "Self" of a class function):
// a descendant that reuses its parent's functions still decodes with its own character
// table and reports errors under its own name.
//
// Contract for format classes: declare the class with DEC_FORMAT_CLASS_BODY and define its
// descriptor in the .cpp with DEC_DEFINE_FORMAT_CLASS, which also announces the class.

#include <cstdint>
#include <string>
#include <string_view>

#include "dec/core/DECBaseClass.h"

struct TDECFormatClassDesc;

// The class functions a format provides. Source never aliases the result.
struct TDECFormatFunctions {
  TBytes (*FormatEncode)(const TDECFormatClassDesc& cls, TByteView source);
  TBytes (*FormatDecode)(const TDECFormatClassDesc& cls, TByteView source);
  bool (*FormatIsValid)(const TDECFormatClassDesc& cls, TByteView source);
};

struct TDECFormatClassDesc : TDECClassDesc {
  TDECFormatFunctions Functions;
  std::string_view FilterCharsText;  // the digit alphabet as text
  std::string_view CharTable;        // the table behind coding and validation; may be empty

  // Empty input gives an empty result without reaching the format.
  TBytes Encode(TByteView data) const;
  RawByteString Encode(const RawByteString& data) const;
  RawByteString Encode(const void* data, std::int32_t size) const;
  TBytes Decode(TByteView data) const;
  RawByteString Decode(const RawByteString& data) const;
  RawByteString Decode(const void* data, std::int32_t size) const;
  // Empty input is valid.
  bool IsValid(TByteView data) const;
  bool IsValid(const RawByteString& data) const;
  // Asks the format directly, also for Size 0; a negative Size is never valid.
  bool IsValid(const void* data, std::int32_t size) const;

  std::string FilterChars() const { return std::string(FilterCharsText); }
  TBytes CharTableBinary() const { return TBytes(CharTable.begin(), CharTable.end()); }
};
using TDECFormatClass = const TDECFormatClassDesc*;

class TDECFormat : public TDECObject {
 public:
  TDECFormat() = delete;
  static const TDECFormatClassDesc ClassDesc;

  // The format registry, filled on first use in the catalogue's order.
  static const TDECClassList& ClassList();
  // Raise EDECClassNotRegisteredException "Class %s is not registered".
  static TDECFormatClass ClassByName(const std::string& name);
  static TDECFormatClass ClassByIdentity(std::int64_t identity);

  // a to z become A to Z; every other byte is returned unchanged.
  static std::uint8_t UpCaseBinary(std::uint8_t b);
  // The first position p with 0 <= p <= len and p < table size holding value, or -1.
  // len is the last position searched, not a count.
  static std::int32_t TableFindBinary(std::uint8_t value, TByteView table, std::int32_t len);
};

// A missing format means "bytes unchanged".
TDECFormatClass ValidFormat(TDECFormatClass format);

// Inside a format class body.
#define DEC_FORMAT_CLASS_BODY(Name, Parent) \
 public:                                    \
  Name() = delete;                          \
  static const TDECFormatClassDesc ClassDesc;

// Defines a format descriptor: Functions is a TDECFormatFunctions, Filter and Table are
// string literals (or string_views) of the class's filter characters and character table.
#define DEC_DEFINE_FORMAT_CLASS(Name, Parent, Functions, Filter, Table)                    \
  constinit const TDECFormatClassDesc Name::ClassDesc{                                     \
      {#Name, &Parent::ClassDesc, TDECFamily::Format, nullptr}, Functions, Filter, Table}; \
  DEC_KNOWN_CLASS(Name::ClassDesc)

// TFormat_Copy: bytes unchanged.
class TFormat_Copy : public TDECFormat {
  DEC_FORMAT_CLASS_BODY(TFormat_Copy, TDECFormat)
};
