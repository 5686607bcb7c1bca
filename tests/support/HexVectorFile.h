#pragma once
// Reads the whitespace-separated hexadecimal fields of a published test-data file (such as
// the ones Crypto++ installs under /usr/share/crypto++/TestData).

#include <map>
#include <string>
#include <vector>

#include "dec/core/DECTypes.h"

// Each whitespace-separated field as bytes; fails the calling test when the file is missing.
std::vector<TBytes> ReadHexFields(const std::string& path);

// One "Test:" record of a Crypto++ TestVectors file: the fields in force at that line
// (fields keep their value until a later line sets them again).
struct TestVectorRecord {
  std::map<std::string, std::string> Fields;
  TBytes Bytes(const std::string& name) const;  // hexadecimal, spaces ignored
  const std::string& Text(const std::string& name) const { return Fields.at(name); }
};
std::vector<TestVectorRecord> ReadTestVectors(const std::string& path);

inline const std::string kCryptoppTestData = "/usr/share/crypto++/TestData/";
inline const std::string kCryptoppTestVectors = "/usr/share/crypto++/TestVectors/";
