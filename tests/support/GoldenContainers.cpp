/*
 * Locates the stored containers under the folder that MORVEX_VECTORS_DIR names at build time and
 * parses their tab-separated index.
 */
#include "support/GoldenContainers.h"

#include <fstream>
#include <sstream>

const std::string& GoldenContainerFolder() {
  static const std::string folder = std::string(MORVEX_VECTORS_DIR) + "/containers";
  return folder;
}

std::map<std::string, TGoldenEntry> ReadGoldenIndex() {
  std::map<std::string, TGoldenEntry> index;
  std::ifstream in(GoldenContainerFolder() + "/index.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, password, plain;
    std::getline(fields, file, '\t');
    std::getline(fields, password, '\t');
    // Reads to the end of the line, so a plaintext may itself contain tabs.
    std::getline(fields, plain);
    index[file] = {password, plain};
  }
  return index;
}
