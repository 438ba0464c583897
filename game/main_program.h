#pragma once
// The main program: series after series from the title screen until the
// player ends it or closes the window.

#include "board/game.h"

namespace rowstack {

// Returns the exit code.
int run_program(Game& game);

}  // namespace rowstack
