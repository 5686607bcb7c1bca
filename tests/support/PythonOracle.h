#pragma once
// Runs a Python 3 script with the Debian interpreter (which carries pycryptodome and
// bcrypt) and returns what it printed. Raises std::runtime_error when the script fails.

#include <string>

std::string RunPython(const std::string& script);
