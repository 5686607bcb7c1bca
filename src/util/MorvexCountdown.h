#pragma once
// The waiting line before an irreversible step: a self-overwriting line with the seconds
// left, redrawn every 100 ms.

#include <functional>
#include <string>

// Writes through Write and waits through Sleep (milliseconds), so the front end can pass the
// console and callers can shorten the wait. Pattern takes the seconds left as one "%d".
// Returns after Seconds seconds; the last thing written is a line break.
void Countdown(const std::string& pattern, int seconds,
               const std::function<void(const std::string&)>& write,
               const std::function<void(int)>& sleep);
