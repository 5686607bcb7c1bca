#pragma once
// Runs a test body on the hardware fast paths (where the CPU has them), again with the
// AVX-512 paths hidden (where it has those, so the paths beneath them run too), and once on
// the portable paths, naming the path for failure messages.

#include <functional>

void ForEachCodePath(const std::function<void(const char* path)>& body);
