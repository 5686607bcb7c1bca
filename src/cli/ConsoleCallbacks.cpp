/*
 * Turns progress reports into console text and drops those that would change nothing on the line.
 * Each report is formatted by ProgressLine, compared with the last text written and only then
 * passed to the writer.
 */
#include "cli/ConsoleCallbacks.h"

#include <memory>

#include "platform/Console.h"
#include "platform/Format.h"

namespace {

std::string PercentLine(double percent, const std::string& task) {
  // The fixed width keeps updates equally long up to 100 ("  0.00", " 12.50", "100.00"), so each
  // covers the one before. The task is appended, not formatted, so a percent sign in it stays
  // literal.
  std::string line = FormatText("\r%6.2f%% ... ", percent);
  line += task;
  return line;
}

}  // namespace

std::string ProgressLine(std::int64_t size, std::int64_t pos, const std::string& task,
                         TMvProgressState state) {
  switch (state) {
    case TMvProgressState::Started:
      return PercentLine(0, task);
    case TMvProgressState::Processing:
      return PercentLine(size > 0 ? static_cast<double>(pos) / static_cast<double>(size) * 100 : 0,
                         task);
    case TMvProgressState::Finished:
      return PercentLine(100, task) + " = Done\n";
  }
  return {};
}

void ShowText(const std::string& text) { ConsoleWriteLine(text); }

TMvProgressEvent ProgressWithoutRepeats(std::function<void(const std::string&)> write) {
  // Held by shared pointer because a std::function may be copied: every copy of the callback then
  // compares against the same last text.
  auto lastOnLine = std::make_shared<std::string>();
  return [write = std::move(write), lastOnLine](std::int64_t size, std::int64_t pos,
                                                const std::string& task, TMvProgressState state) {
    std::string line = ProgressLine(size, pos, task, state);
    if (line.empty() || line == *lastOnLine) return;
    write(line);
    // A finished step has ended its line: the same text again is a line of its own.
    *lastOnLine = line.ends_with('\n') ? std::string() : std::move(line);
  };
}

TMvProgressEvent ConsoleProgress() {
  return ProgressWithoutRepeats([](const std::string& line) { ConsoleWrite(line); });
}

TextProgressCallback ConsoleText() { return ShowText; }
