#pragma once
// UTF-16LE byte views of the library's UTF-16 strings (two bytes per character).

#include <string>

#include "dec/core/DECTypes.h"

// Into any byte array type (TSecretBytes for a key).
template <typename Bytes>
Bytes Utf16LEBytesAs(const std::u16string& text) {
  Bytes bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

inline TBytes Utf16LEBytes(const std::u16string& text) { return Utf16LEBytesAs<TBytes>(text); }

// An odd last byte becomes a character of its own (high byte zero).
inline std::u16string Utf16FromLEBytes(TByteView bytes) {
  std::u16string text;
  text.reserve((bytes.size() + 1) / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const unsigned high = i + 1 < bytes.size() ? bytes[i + 1] : 0u;
    text.push_back(static_cast<char16_t>(bytes[i] | (high << 8)));
  }
  return text;
}
