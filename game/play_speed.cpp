#include "game/play_speed.h"

#include <limits>

namespace rowstack {

// The count runs in a register and reaches the variable once, at its end:
// a counter kept in memory makes each step a store and a load, whose speed
// swings with the load of the machine beside it.
void count_up(std::int64_t& counter, std::int64_t from, std::int64_t limit) {
  constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t count = from;
  while (count <= limit) {
    // The empty asm claims to read and change the count, so the optimiser
    // must make every step and may not fold the loop away.
    __asm__ __volatile__("" : "+r"(count));
    if (count == top) {
      break;
    }
    count = count + 1;
  }
  counter = count;
}

void play_speed_delay(Game& game) {
  // Steps between two looks at the close request: a few milliseconds.
  constexpr std::int64_t kStretch = std::int64_t{1} << 22;
  const std::int64_t limit = game.play_speed;
  std::int64_t from = 1;
  for (;;) {
    if (game.console().close_requested()) return;
    const bool last = limit < from || limit - from < kStretch;
    count_up(game.delay_counter, from, last ? limit : from + kStretch - 1);
    if (last) return;
    from = game.delay_counter;
  }
}

}  // namespace rowstack
