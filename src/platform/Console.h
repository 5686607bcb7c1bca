#pragma once
// The process console: text to standard output, one line from standard input.

#include <string>
#include <string_view>

#include "platform/Exceptions.h"

// The console could not be written.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// Writes Text and flushes, so carriage-return updates show at once. Raises EInOutError.
void ConsoleWrite(std::string_view text);
// Text followed by a line break.
void ConsoleWriteLine(std::string_view text);
// Reads up to and including the next line break, or to the end of input; returns the line
// without its line break.
std::string ConsoleReadLine();
