/*
 * Tests the countdown without real waiting: RunCountdown passes in a writer and a sleeper that
 * both append to one string, so the order of waits and redraws can be compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/MorvexCountdown.h"

namespace {

struct TRecording {
  std::string Written;
  std::vector<int> Sleeps;
};

TRecording RunCountdown(const std::string& pattern, int seconds) {
  TRecording r;
  Countdown(
      pattern, seconds, [&r](const std::string& text) { r.Written += text; },
      [&r](int ms) {
        r.Sleeps.push_back(ms);
        r.Written += '|';  // marks where each wait happened
      });
  return r;
}

TEST(Countdown, RedrawsEveryTenthOfASecondRoundingHalvesToEven) {
  const TRecording r = RunCountdown("%d s", 3);
  std::string expected;
  // The values left after each wait run from 2.9 to 0.0. Thus 2.9 to 2.6 show 3, 2.5 to 1.5 show
  // 2, 1.4 to 0.6 show 1, and 0.5 already shows 0: 4 + 11 + 9 + 6 = 30 redraws.
  for (int shown :
       {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0})
    expected += "|     " + std::to_string(shown) + " s    \r";
  EXPECT_EQ(r.Written, expected + "\n");
  EXPECT_EQ(r.Sleeps, std::vector<int>(30, 100));
}

TEST(Countdown, NothingToWaitForGivesOnlyTheLineBreak) {
  // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
  // an int.
  for (int seconds : {0, -1, -2147483647 - 1}) {
    const TRecording r = RunCountdown("%d", seconds);
    EXPECT_EQ(r.Written, "\n");
    EXPECT_TRUE(r.Sleeps.empty());
  }
}

TEST(Countdown, OneSecondShowsOneThenZero) {
  const TRecording r = RunCountdown("%d", 1);
  EXPECT_EQ(r.Written,
            "|     1    \r|     1    \r|     1    \r|     1    \r|     0    \r"
            "|     0    \r|     0    \r|     0    \r|     0    \r|     0    \r\n");
}

}  // namespace
