#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding) as MIME writes it: lines of at most
// 76 characters separated by CR LF.

#include <string>
#include <string_view>

std::string Base64EncodeMime(std::string_view bytes);
// Skips CR and LF anywhere; any other character outside the alphabet, a misplaced "=" or
// a length that is no whole number of groups raises EConvertError "Invalid Base64 text".
std::string Base64Decode(std::string_view text);
