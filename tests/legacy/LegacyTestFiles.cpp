/*
 * Reads and writes whole files in binary mode and makes seeded test text; a file that cannot be
 * opened reads as empty, and a failed write goes unreported.
 */
#include "legacy/LegacyTestFiles.h"

#include <fstream>
#include <iterator>
#include <random>

TBytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const TBytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TBytes RandomPrintable(std::size_t count, std::uint32_t seed) {
  // The seed fixes the generator's numbers, so a failing test can be repeated.
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> printable(0x20, 0x7E);
  TBytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(printable(gen));
  return out;
}
