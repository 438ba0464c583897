#pragma once
// Appending to a log: the lines of one entry go out together, and a log that
// cannot take them is named once a series on standard error.

#include <string_view>

#include "board/game.h"

namespace rowstack {

// Appends `text` (whole lines, each ended by CR LF) to the log `name`,
// creating it when missing. Lines it could not store are told to the player
// once per log and series; the game goes on either way.
void append_to_log(Game& game, std::string_view name, std::string_view text);

}  // namespace rowstack
