#pragma once
// The running process's identity, for state that a forked child must not share with its
// parent.

#include <cstdint>

std::int64_t CurrentProcessId();
