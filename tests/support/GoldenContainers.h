#pragma once
// The containers kept as files in tests/vectors/containers, with the passwords and
// plaintexts their index lists.

#include <map>
#include <string>

struct TGoldenEntry {
  std::string Password;
  std::string Plaintext;
};

// The folder that holds them.
const std::string& GoldenContainerFolder();
// index.txt by file name: one line per file, "FILE<tab>PASSWORD<tab>PLAINTEXT" (UTF-8); lines
// starting with "#" are comments.
std::map<std::string, TGoldenEntry> ReadGoldenIndex();
