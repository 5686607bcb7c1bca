#include <gtest/gtest.h>

#include "cli/ConsoleCallbacks.h"

namespace {

TEST(ConsoleProgress, EveryReportIsOneSelfContainedLine) {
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

}  // namespace
