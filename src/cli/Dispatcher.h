#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Sleep.h"

// Runs one command line (argument 0 is the program's path) and returns the exit status.
// The folder deletion's countdown waits through Sleep (milliseconds).
int RunMorvexCli(const std::vector<std::string>& arguments,
                 const std::function<void(int)>& sleep = SleepMilliseconds);
