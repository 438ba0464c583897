#pragma once
// The play-speed pause: a busy count that computer and random turns and the
// end of a game make so that a watcher can follow the play; after a close
// request nobody watches any more, and it ends at once.

#include <cstdint>

#include "board/game.h"

namespace rowstack {

inline constexpr std::int64_t PLAY_SPEED_DEFAULT = 123456789;

// Counts up from `from` while the count is at most `limit`, one step at a
// time, and leaves the count in `counter`; stops at the top of the 64-bit
// range instead of overflowing.
void count_up(std::int64_t& counter, std::int64_t from, std::int64_t limit);

// The pause: delay_counter from 1 up past play_speed, one step at a time, so
// its length is play_speed counting steps on any build; delay_counter is set
// at the end of every stretch of a few million steps, where the close
// request is looked at, and a close request ends the pause there.
void play_speed_delay(Game& game);

}  // namespace rowstack
