#pragma once
// printf-style filling of the library's message texts, including the numbered
// placeholders ("%0:s", "%1:d") that some of the crypto library's messages use.

#include <cstdio>
#include <string>
#include <string_view>

namespace format_detail {
std::string StripArgumentIndexes(std::string_view fmt);
}

template <typename... Args>
std::string FormatText(const char* fmt, Args... args) {
  if constexpr (sizeof...(Args) == 0) {
    return fmt;
  } else {
    const std::string plain = format_detail::StripArgumentIndexes(fmt);
    const int length = std::snprintf(nullptr, 0, plain.c_str(), args...);
    if (length <= 0) return plain;
    std::string result(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(result.data(), result.size(), plain.c_str(), args...);
    result.resize(static_cast<std::size_t>(length));
    return result;
  }
}
