#pragma once
// Conversions between the UTF-8 text of the program and the encodings its file formats
// store: UTF-16 code units, and the 8-bit code page of the older generations.
//
// The 8-bit code page is Windows-1252 (Western European), the system default under which
// files of those generations were written. Characters it cannot represent become "?"; its
// five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same
// value, so every byte string converts to UTF-8 and back unchanged.
//
// Malformed UTF-8 (stray continuation bytes, overlong forms, surrogates, values above
// U+10FFFF, truncated sequences) counts one replacement character per bad byte; unpaired
// UTF-16 surrogates count as one replacement character each.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

std::string Utf8ToWindows1252(std::string_view utf8);
// Into storage of the caller's, for a password whose copy must wipe itself: Out needs room
// for utf8.size() bytes, as no character takes fewer bytes in UTF-8. Returns the length.
std::size_t Utf8ToWindows1252(std::string_view utf8, std::span<std::uint8_t> out);
std::string Windows1252ToUtf8(std::string_view bytes);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
