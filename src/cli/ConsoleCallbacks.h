#pragma once
// The console side of progress and text reports. A progress line starts with a carriage
// return, so the updates of one step overwrite each other and the finished step stays as one
// line.

#include <cstdint>
#include <functional>
#include <string>

#include "util/MorvexProgress.h"

// The text ShowProgress writes for one report (nothing for an unknown state). A Processing
// report of a step without size shows 0.00.
std::string ProgressLine(std::int64_t size, std::int64_t pos, const std::string& task,
                         TMvProgressState state);

// Text and a line break.
void ShowText(const std::string& text);

// A progress callback that writes ProgressLine texts through Write, leaving out an update
// whose text equals the one written just before it on the same line: a step of a gigabyte
// reports hundreds of thousands of times, but shows at most 10,001 different texts, and a
// log file needs only those.
TMvProgressEvent ProgressWithoutRepeats(std::function<void(const std::string&)> write);

// The callbacks the commands hand to the operations.
TMvProgressEvent ConsoleProgress();
TextProgressCallback ConsoleText();
