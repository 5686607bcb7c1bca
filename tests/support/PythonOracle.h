#pragma once
// Runs a Python 3 script with the Debian interpreter (which carries pycryptodome and
// bcrypt) and returns what it printed. Raises std::runtime_error when the script fails.

#include <string>

#include "dec/cipher/DECTypes.h"

std::string RunPython(const std::string& script);
// Lower-case hexadecimal of bytes, for embedding data into scripts.
std::string HexOf(TByteView bytes);
TBytes BytesOfHex(const std::string& hex);
