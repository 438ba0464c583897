#pragma once
// The start of a series: the screen brought up, the title screen, the number
// of games and the play speed, and both logs emptied.

#include "board/game.h"

namespace rowstack {

void series_start(Game& game);

}  // namespace rowstack
