#pragma once
// How long operations report to their caller. An empty callback means "no report wanted";
// every producer tests for it before each call.

#include <cstdint>
#include <functional>
#include <string>

enum class TMvProgressState : std::uint8_t { Started = 0, Processing = 1, Finished = 2 };

// (Size, Pos, Task, State): Size is the whole amount of work in bytes, Pos the part done,
// Task a short description of the step ("Encode stream", ...).
using TMvProgressEvent = std::function<void(std::int64_t Size, std::int64_t Pos,
                                            const std::string& Task, TMvProgressState State)>;

// One finished line of text.
using TextProgressCallback = std::function<void(const std::string&)>;
