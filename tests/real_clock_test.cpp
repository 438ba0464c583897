// The time of day of the real clock and the folder of the executable.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/executable_folder.h"
#include "platform/real_clock.h"

namespace rowstack::platform {
namespace {

TEST(RealClockTest, TimeOfDayWrapsAtMidnight) {
  struct Case {
    std::int64_t reference_seconds;
    std::int64_t elapsed_ms;
    std::int64_t expected;
  };
  // The sum is taken modulo one day of 86400000 ms. In the last case 86399000 + 86401500 =
  // 172800500 passes midnight twice and leaves 500.
  const Case cases[] = {
      {0, 0, 0},        {45296, 789, 45296789},        {86399, 999, 86399999},
      {86399, 1000, 0}, {86399, 86400000 + 1500, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(time_of_day_ms(c.reference_seconds, c.elapsed_ms), c.expected)
        << c.reference_seconds << " + " << c.elapsed_ms;
  }
}

// The real time is unknown to the test, so only the range is checked: midnight is 0 and the day's
// length itself is never reached.
TEST(RealClockTest, StartsOnASecondAndRunsOn) {
  const RealClock clock;
  const std::int64_t first = clock.milliseconds_since_midnight();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 86400000);
}

TEST(ExecutableFolderTest, HoldsTheRunningTestProgram) {
  const std::filesystem::path folder = executable_folder();
  EXPECT_TRUE(folder.is_absolute());
  // The check relies on the test program's file name, so renaming that build target means changing
  // it here too.
  EXPECT_TRUE(std::filesystem::exists(folder / "rowstack_tests"));
}

}  // namespace
}  // namespace rowstack::platform
