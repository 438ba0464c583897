#include "game/play_speed.h"

#include <limits>

namespace rowstack {

void count_up(std::int64_t& counter, std::int64_t from, std::int64_t limit) {
  constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
  counter = from;
  while (counter <= limit) {
    // The empty asm claims to read and write memory through the counter, so
    // the optimiser must keep every step and may not fold the loop away.
    __asm__ __volatile__("" : : "r"(&counter) : "memory");
    if (counter == top) {
      return;
    }
    counter = counter + 1;
  }
}

void play_speed_delay(GameState& s) {
  const std::int64_t limit = s.play_speed;
  count_up(s.delay_counter, 1, limit);
}

}  // namespace rowstack
