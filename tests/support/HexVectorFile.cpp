#include "support/HexVectorFile.h"

#include <gtest/gtest.h>

#include <fstream>

TBytes HexToBytes(const std::string& hex) {
  TBytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::vector<TBytes> ReadHexFields(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "missing test data " << path;
  std::vector<TBytes> fields;
  std::string field;
  while (in >> field) fields.push_back(HexToBytes(field));
  return fields;
}
