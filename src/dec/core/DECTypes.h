#pragma once
// Types shared by the whole crypto library: byte arrays, progress reports and the
// library's exception tree (every class sits directly under EDECException).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

using TBytes = std::vector<std::uint8_t>;
// A raw byte string: a std::string whose characters are bytes.
using RawByteString = std::string;
using TByteView = std::span<const std::uint8_t>;

enum class TDECProgressState { Started = 0, Processing = 1, Finished = 2 };
// (end position, current position, state); an empty function means "no progress wanted".
using TDECProgressEvent = std::function<void(std::int64_t, std::int64_t, TDECProgressState)>;

#define DEC_DECLARE_EXCEPTION(Name, Base)                  \
  class Name : public Base {                               \
   public:                                                 \
    using Base::Base;                                      \
    template <typename... Args>                            \
    static Name CreateFmt(const char* fmt, Args... args) { \
      return Name(FormatText(fmt, args...));               \
    }                                                      \
  };

DEC_DECLARE_EXCEPTION(EDECException, Exception)
DEC_DECLARE_EXCEPTION(EDECClassNotRegisteredException, EDECException)
DEC_DECLARE_EXCEPTION(EDECFormatException, EDECException)
DEC_DECLARE_EXCEPTION(EDECHashException, EDECException)
DEC_DECLARE_EXCEPTION(EDECCipherException, EDECException)
DEC_DECLARE_EXCEPTION(EDECCipherAuthenticationException, EDECException)
DEC_DECLARE_EXCEPTION(EDECAbstractError, EDECException)

#undef DEC_DECLARE_EXCEPTION

// "Abstract Error: %s is not implemented" for a class function a class does not provide.
[[noreturn]] void RaiseAbstractError(const std::string& shortClassName);

inline TByteView AsView(const std::string& raw) {
  return {reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()};
}
inline RawByteString AsRaw(TByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline TBytes AsBytes(const RawByteString& raw) { return TBytes(raw.begin(), raw.end()); }
