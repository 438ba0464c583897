#pragma once
// The play-speed pause: a busy count that computer and random turns and the
// end of a game make so that a watcher can follow the play; after a close
// request nobody watches any more, and it ends at once.

#include <cstdint>

#include "board/game.h"

namespace rowstack {

inline constexpr std::int64_t PLAY_SPEED_DEFAULT = 123456789;

// Counts `counter` up from `from` while it is at most `limit`, storing every
// step; stops at the top of the 64-bit range instead of overflowing.
void count_up(std::int64_t& counter, std::int64_t from, std::int64_t limit);

// The pause: delay_counter from 1 up past play_speed, one stored step at a
// time, so its length is play_speed counting steps on any build. A close
// request, looked at before the count and every few million steps, ends it
// where it stands.
void play_speed_delay(Game& game);

}  // namespace rowstack
