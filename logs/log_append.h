#pragma once
// Appending to a log: the lines of one entry go out together, and the lines
// that a log could not take are counted for the player; and emptying one.

#include <string_view>

#include "board/game.h"

namespace rowstack {

// Appends `text` (whole lines, each ended by CR LF) to the log `name`,
// creating it when missing. Lines it could not store are counted as the
// series' losses of that log (see FileTable::tell_unsaved); the game goes on
// either way.
void append_to_log(Game& game, std::string_view name, std::string_view text);

// Empties the log `name`, creating it when missing. A log that keeps lines
// it could not drop (an append-only file, one the game may not write) is
// told in one line on standard error with the reason; the game goes on.
void empty_log(Game& game, std::string_view name);

}  // namespace rowstack
