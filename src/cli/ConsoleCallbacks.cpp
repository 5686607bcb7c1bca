#include "cli/ConsoleCallbacks.h"

#include "platform/Console.h"
#include "platform/Format.h"

namespace {

std::string PercentLine(double percent, const std::string& task) {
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

void ShowProgress(std::int64_t size, std::int64_t pos, const std::string& task,
                  TMvProgressState state) {
  ConsoleWrite(ProgressLine(size, pos, task, state));
}

void ShowText(const std::string& text) { ConsoleWriteLine(text); }

TMvProgressEvent ConsoleProgress() { return ShowProgress; }

TextProgressCallback ConsoleText() { return ShowText; }
