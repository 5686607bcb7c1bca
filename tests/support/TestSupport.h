#pragma once
// Small helpers shared by the test programs.

#include <cstdint>
#include <string>

#include "dec/core/DECTypes.h"

// Deterministic pseudo-random bytes for test inputs.
TBytes RandomTestBytes(std::size_t count, std::uint32_t seed);

// Lower-case and upper-case hexadecimal text of bytes, and bytes of hexadecimal text
// (either case).
std::string ToHex(TByteView bytes);
std::string ToUpperHex(TByteView bytes);
TBytes FromHex(const std::string& hex);

// The whole content of a file (empty when it cannot be read).
std::string ReadFileText(const std::string& path);
TBytes ReadFileBytes(const std::string& path);
