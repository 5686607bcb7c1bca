#pragma once
// The console side of progress and text reports. Every call prints on its own: a progress
// line starts with a carriage return, so the updates of one step overwrite each other and
// the finished step stays as one line.

#include <cstdint>
#include <string>

#include "util/MorvexProgress.h"

// The text ShowProgress writes for one report (nothing for an unknown state). A Processing
// report of a step without size shows 0.00.
std::string ProgressLine(std::int64_t size, std::int64_t pos, const std::string& task,
                         TMvProgressState state);

void ShowProgress(std::int64_t size, std::int64_t pos, const std::string& task,
                  TMvProgressState state);
// Text and a line break.
void ShowText(const std::string& text);

// The callbacks the commands hand to the operations.
TMvProgressEvent ConsoleProgress();
TextProgressCallback ConsoleText();
