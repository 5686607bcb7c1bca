/*
 * Checks the text of the console's progress lines, first for single reports and then for a long
 * run of them through the filter that drops repeats. The second test builds its expected text with
 * the function the first one checks.
 */
#include <gtest/gtest.h>

#include "cli/ConsoleCallbacks.h"

namespace {

TEST(ConsoleProgress, EveryReportIsOneSelfContainedLine) {
  // Percentages are rounded and padded to six characters. A size of zero shows 0% until the
  // Finished state, which shows 100%, and a state outside the enum gives no text.
  const struct {
    std::int64_t Size, Pos;
    TMvProgressState State;
    const char* Line;
  } cases[] = {
      {0, 0, TMvProgressState::Started, "\r  0.00% ... Encode stream"},
      {500, 0, TMvProgressState::Started, "\r  0.00% ... Encode stream"},
      {3, 1, TMvProgressState::Processing, "\r 33.33% ... Encode stream"},
      {3, 2, TMvProgressState::Processing, "\r 66.67% ... Encode stream"},
      {200, 85, TMvProgressState::Processing, "\r 42.50% ... Encode stream"},
      {3, 3, TMvProgressState::Processing, "\r100.00% ... Encode stream"},
      {0, 0, TMvProgressState::Processing, "\r  0.00% ... Encode stream"},
      {0, 0, TMvProgressState::Finished, "\r100.00% ... Encode stream = Done\n"},
      {7, 7, TMvProgressState::Finished, "\r100.00% ... Encode stream = Done\n"},
      {7, 7, static_cast<TMvProgressState>(3), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressLine(c.Size, c.Pos, "Encode stream", c.State), c.Line)
        << c.Size << " " << c.Pos;
}

// Lines, order and format stay; only an update equal to the text already on the line goes.
TEST(ConsoleProgress, LeavesOutAnUpdateEqualToTheTextOnTheLine) {
  std::string written;
  int writes = 0;
  const TMvProgressEvent progress = ProgressWithoutRepeats([&](const std::string& text) {
    written += text;
    ++writes;
  });
  using enum TMvProgressState;
  const auto step = [&](const char* task) {
    progress(300000, 0, task, Started);
    // One hundredth of a percent is 30 units here, so steps of 10 give about three reports for
    // each text.
    for (std::int64_t pos = 0; pos <= 300000; pos += 10) progress(300000, pos, task, Processing);
    progress(300000, 300000, task, Finished);
  };
  step("Encode stream");
  // The same task again must print its first line anew, because the line now holds the Done text.
  step("Encode stream");
  progress(1, 1, "Encode stream", static_cast<TMvProgressState>(3));

  std::string expected;
  for (int run = 0; run < 2; ++run) {
    expected += "\r  0.00% ... Encode stream";
    for (int hundredths = 1; hundredths <= 10000; ++hundredths)
      expected += ProgressLine(10000, hundredths, "Encode stream", Processing);
    expected += "\r100.00% ... Encode stream = Done\n";
  }
  EXPECT_EQ(written, expected);
  // Per run: one line at 0.00%, 10000 for the hundredths and one Done line.
  EXPECT_EQ(writes, 2 * 10002);
}

}  // namespace
