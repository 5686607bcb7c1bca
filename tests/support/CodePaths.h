#pragma once
// Runs a test body once on the hardware fast paths (where the CPU has them) and once on
// the portable paths, naming the path for failure messages.

#include <functional>

void ForEachCodePath(const std::function<void(const char* path)>& body);
