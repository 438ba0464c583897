#pragma once
// The main program: series after series from the title screen until the
// player ends it or closes the window.

#include "board/game.h"

namespace rowstack {

// Returns the exit code: the player's or the close's, or 1 when an exception
// stopped the game (told in one line on standard error). Never throws.
int run_program(Game& game);

}  // namespace rowstack
