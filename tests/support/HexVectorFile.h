#pragma once
// Reads the whitespace-separated hexadecimal fields of a published test-data file (such as
// the ones Crypto++ installs under /usr/share/crypto++/TestData).

#include <string>
#include <vector>

#include "dec/cipher/DECTypes.h"

// Each whitespace-separated field as bytes; fails the calling test when the file is missing.
std::vector<TBytes> ReadHexFields(const std::string& path);
TBytes HexToBytes(const std::string& hex);

inline const std::string kCryptoppTestData = "/usr/share/crypto++/TestData/";
