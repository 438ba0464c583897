// The play-speed pause's count beside a loop whose counter never leaves a
// register, timed in turns in the same run: the pause must count at 0.8 of
// that rate or more, whatever else the machine is doing.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "game/play_speed.h"

namespace {

using Clock = std::chrono::steady_clock;

// The reference: the count held in a register from start to end.
[[gnu::noinline]] std::int64_t register_loop(std::int64_t steps) {
  std::int64_t count = 0;
  while (count < steps) {
    __asm__ __volatile__("" : "+r"(count));
    ++count;
  }
  return count;
}

template <typename Count>
double steps_per_second(std::int64_t steps, Count count) {
  const auto start = Clock::now();
  count(steps);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return static_cast<double>(steps) / seconds;
}

}  // namespace

int main() {
  constexpr std::int64_t kSteps = 400'000'000;
  constexpr int kRuns = 7;
  double pause_best = 0;
  double register_best = 0;
  std::int64_t counter = 0;
  for (int run = 0; run < kRuns; ++run) {
    pause_best = std::max(pause_best, steps_per_second(kSteps, [&](std::int64_t steps) {
                            rowstack::count_up(counter, 1, steps);
                          }));
    register_best = std::max(register_best, steps_per_second(kSteps, [&](std::int64_t steps) {
                               counter = register_loop(steps);
                             }));
  }
  std::printf("play_speed: the pause counts %.2f billion steps a second, a register loop %.2f (best of %d): "
              "%.2f of its rate (goal at least 0.80)\n",
              pause_best / 1e9, register_best / 1e9, kRuns, pause_best / register_best);
  std::printf("play_speed: the default play speed 123456789 pauses %.0f ms here\n", 123456789 / pause_best * 1e3);
  return 0;
}
