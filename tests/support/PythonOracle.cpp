#include "support/PythonOracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string RunPython(const std::string& script) {
  char path[] = "/tmp/morvex_oracle_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot create a script file");
  const bool written =
      write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
  close(fd);
  std::string output;
  int status = -1;
  if (written) {
    if (FILE* pipe = popen((std::string("/usr/bin/python3 ") + path).c_str(), "r")) {
      char chunk[4096];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
      status = pclose(pipe);
    }
  }
  unlink(path);
  if (status != 0) throw std::runtime_error("python script failed:\n" + script);
  return output;
}

std::string HexOf(TByteView bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

TBytes BytesOfHex(const std::string& hex) {
  TBytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return bytes;
}
