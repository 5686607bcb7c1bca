/*
 * Counts down in 100 ms steps through the caller's callbacks, taking the time left from the sleeps
 * asked for, not from a clock; zero or negative seconds write only the line break.
 */
#include "util/MorvexCountdown.h"

#include <cstdint>

#include "platform/Format.h"

namespace {

constexpr int kStepMilliseconds = 100;

// Milliseconds as whole seconds, halves going to the even number.
int SecondsRoundedToEven(std::int64_t milliseconds) {
  std::int64_t seconds = milliseconds / 1000;
  const std::int64_t rest = milliseconds % 1000;
  // 1500 and 2500 both give 2, while 2501 gives 3.
  if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
  return static_cast<int>(seconds);
}

}  // namespace

void Countdown(const std::string& pattern, int seconds,
               const std::function<void(const std::string&)>& write,
               const std::function<void(int)>& sleep) {
  for (std::int64_t remaining = std::int64_t{seconds} * 1000; remaining > 0;) {
    sleep(kStepMilliseconds);
    remaining -= kStepMilliseconds;
    write("     " + FormatText(pattern.c_str(), SecondsRoundedToEven(remaining)) + "    \r");
  }
  write("\n");
}
