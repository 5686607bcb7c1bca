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

// Writes Text. A text with a line break is flushed at once; one without (a carriage-return
// update) when the last flush is 50 ms old, so frequent updates cost no system call each
// and none stays unseen for long. Raises EInOutError.
void ConsoleWrite(std::string_view text);
// Text followed by a line break.
void ConsoleWriteLine(std::string_view text);
// Flushes what was written, then reads up to and including the next line break, or to the end of
// input; returns the line without its line break.
std::string ConsoleReadLine();
