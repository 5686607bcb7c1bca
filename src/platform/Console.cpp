#include "platform/Console.h"

#include <chrono>
#include <cstdio>

namespace {

using TClock = std::chrono::steady_clock;
// Progress may arrive thousands of times a second, and each flush is a system call: a
// carriage-return update waits for the next write unless the screen is this old.
constexpr auto kUpdateInterval = std::chrono::milliseconds(50);
TClock::time_point gLastFlush;

void Flush() {
  if (std::fflush(stdout) != 0) throw EInOutError("I/O error writing to the console");
  gLastFlush = TClock::now();
}

}  // namespace

void ConsoleWrite(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    throw EInOutError("I/O error writing to the console");
  if (text.find('\n') != std::string_view::npos || TClock::now() - gLastFlush >= kUpdateInterval)
    Flush();
}

void ConsoleWriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  ConsoleWrite(line);
}

std::string ConsoleReadLine() {
  Flush();
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line += static_cast<char>(c);
  return line;
}
