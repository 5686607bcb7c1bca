/*
 * Parses two layouts of hexadecimal test data, bare fields and named records. A missing file fails
 * the running test without stopping it, and the caller then gets an empty vector.
 */
#include "support/HexVectorFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestSupport.h"

std::vector<TBytes> ReadHexFields(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "missing test data " << path;
  std::vector<TBytes> fields;
  std::string field;
  while (in >> field) fields.push_back(FromHex(field));
  return fields;
}

TBytes TestVectorRecord::Bytes(const std::string& name) const {
  std::string hex;
  for (char c : Fields.at(name))
    if (c != ' ') hex += c;
  return FromHex(hex);
}

std::vector<TestVectorRecord> ReadTestVectors(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "missing test vectors " << path;
  std::vector<TestVectorRecord> records;
  TestVectorRecord current;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Only the first colon separates name from value, so a value may contain more of them.
    const auto colon = line.find(':');
    if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const auto start = line.find_first_not_of(' ', colon + 1);
    const std::string value = start == std::string::npos ? "" : line.substr(start);
    // A Test line copies the fields gathered so far, so they must stand above it. The current set
    // is not cleared, which is how a key given once serves several records.
    if (name == "Test")
      records.push_back(current);
    else
      current.Fields[name] = value;
  }
  return records;
}
