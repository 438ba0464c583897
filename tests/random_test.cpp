// The random generator: its steps, the re-seed from the time of day, the
// tick rounding of the timer and the single-precision draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "tests/support/test_platform.h"

namespace rowstack::platform {
namespace {

using rowstack::testing::FakeBackend;

TEST(RandomTest, StepsFromTheStartStateAndAfterRestart) {
  FakeBackend clock;
  Random random(clock);
  EXPECT_EQ(random.random_state(), 327680u);
  const std::vector<std::uint32_t> expected = {11837123, 8949370, 9722709, 4858052};
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t state : expected) {
      EXPECT_EQ(random.random_single(), static_cast<float>(state) / 16777216.0f);
      EXPECT_EQ(random.random_state(), state);
    }
    random.restart();
  }
}

TEST(RandomTest, ReseedTakesTheUpperBitsOfTheDoubleAndKeepsTheLowByte) {
  // x and the state after re-seeding from 0xABCDEF.
  const std::pair<double, std::uint32_t> cases[] = {
      {0.0, 0x0000EF}, {1.0, 0x3FF0EF}, {-1.0, 0xBFF0EF}, {3600.5, 0x61ACEF}, {86399.9, 0x570BEF},
  };
  FakeBackend clock;
  Random random(clock);
  for (const auto& [x, state] : cases) {
    random.set_random_state(0xABCDEF);
    random.randomize_seed(x);
    EXPECT_EQ(random.random_state(), state) << x;
  }
}

TEST(RandomTest, TimerRoundsToTicksWithTiesToEven) {
  // Milliseconds since midnight and the timer's seconds.
  const std::pair<std::int64_t, float> cases[] = {
      {0, 0.0f},
      {27, 0.0f},                   // below half a tick
      {28, 0.05494505539536476f},   // one tick
      {1000, 0.9890109896659851f},  // 18 ticks, not 18.2
      {2500, 2.527472496032715f},   // 45.5 ticks -> 46
      {7500, 7.472527503967285f},   // 136.5 ticks -> 136
      {43200000, 43200.0f},
      {86399999, 86400.0f},                    // the last tick of the day rounds up
      {86400000 + 1000, 0.9890109896659851f},  // the clock wraps at midnight
  };
  FakeBackend clock;
  Random random(clock);
  for (const auto& [ms, seconds] : cases) {
    clock.set_clock(ms);
    EXPECT_EQ(random.timer_seconds(), seconds) << ms;
  }
}

TEST(RandomTest, DrawScalesInSinglePrecision) {
  struct Case {
    std::uint32_t state;
    int n;
    int draw;
  };
  const Case cases[] = {
      {9187523, 42, 24},  // a double product would floor to 22 and give 23
      {16777215, 42, 42}, {16777215, 14, 14}, {16777215, 6, 6}, {16777215, 3, 3},
      {16777215, 2, 2},   {0, 42, 1},         {8388608, 2, 2},  {8388607, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale_draw(static_cast<float>(c.state) / 16777216.0f, c.n), c.draw) << c.state << " " << c.n;
  }
}

TEST(RandomTest, EveryStateDrawsWithinOneToN) {
  for (int n : {2, 3, 6, 14, 42}) {
    int low = n + 1;
    int high = 0;
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
      const int draw = scale_draw(static_cast<float>(state) / 16777216.0f, n);
      low = draw < low ? draw : low;
      high = draw > high ? draw : high;
    }
    EXPECT_EQ(low, 1) << n;
    EXPECT_EQ(high, n) << n;
  }
}

TEST(RandomTest, DrawReseedsFromTheTimerThenSteps) {
  struct Case {
    std::uint32_t state;
    std::int64_t ms;
    int n;
    std::uint32_t state_after;
    int draw;
  };
  const Case cases[] = {
      {327680, 0, 42, 12820163, 33},        {327680, 45296789, 6, 9874115, 4},
      {0x123456, 45296789, 2, 11239873, 2}, {327680, 86399999, 14, 13418435, 12},
      {327680, 1000, 3, 9002947, 2},
  };
  FakeBackend clock;
  Random random(clock);
  for (const Case& c : cases) {
    clock.set_clock(c.ms);
    random.set_random_state(c.state);
    EXPECT_EQ(random.random_draw(c.n), c.draw) << c.ms;
    EXPECT_EQ(random.random_state(), c.state_after) << c.ms;
  }
}

TEST(RandomTest, DrawsWithinOneTickStartFromDifferentStates) {
  FakeBackend clock({}, 45296789);
  Random random(clock);
  std::set<std::uint32_t> low_bytes;
  for (int draw = 0; draw < 256; ++draw) {
    random.random_draw(42);
    low_bytes.insert(random.random_state() & 0xFF);
  }
  EXPECT_EQ(low_bytes.size(), 256u);
}

TEST(RandomTest, SkippedDrawsLeaveTheStateOfTheDrawsMadeOneByOne) {
  // Counts around the 256-draw cycle of the low byte, several start states
  // and times of day, every draw of the literal run re-seeded from the same
  // time; draws of any size alike.
  const std::uint64_t counts[] = {0, 1, 2, 3, 255, 256, 257, 511, 512, 513, 769, 1000};
  const std::uint32_t states[] = {0, 327680, 0xABCDEF, 0xFFFFFF, 0x1234FF};
  const std::int64_t clocks[] = {0, 45296789, 86399999};
  FakeBackend clock;
  Random literal(clock);
  Random skipping(clock);
  for (std::int64_t ms : clocks) {
    clock.set_clock(ms);
    const float seconds = literal.timer_seconds();
    for (std::uint32_t state : states) {
      for (std::uint64_t count : counts) {
        literal.set_random_state(state);
        skipping.set_random_state(state);
        for (std::uint64_t k = 0; k < count; ++k) literal.random_draw(k % 2 == 0 ? 3 : 42, seconds);
        skipping.skip_draws(count, seconds);
        EXPECT_EQ(skipping.random_state(), literal.random_state()) << ms << " " << state << " " << count;
      }
    }
    // A huge count depends on its remainder past the first draw alone.
    skipping.set_random_state(0xABCDEF);
    skipping.skip_draws((std::uint64_t{1} << 62) + 5, seconds);
    literal.set_random_state(0xABCDEF);
    for (int k = 0; k < 256 + 5; ++k) literal.random_draw(2, seconds);
    EXPECT_EQ(skipping.random_state(), literal.random_state()) << ms;
  }
}

}  // namespace
}  // namespace rowstack::platform
