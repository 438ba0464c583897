#pragma once
// The end of a game (result counted, learning runs of a won game saved, the
// logs written) and of a series (learning files counted, statistics, and a
// new series or the end of the program).

#include "board/game.h"

namespace rowstack {

// Counts the result of the game just over and writes its learning runs and
// log entries; the caller starts the next game while games_left > 0.
void end_game(Game& game);

// Statistics under the last board, with what the files lost in the series
// told on standard error, and the new-series question: "Q" or "q" ends the
// program, anything else restarts it for a new series.
void end_series(Game& game);

// Back to program start for a new series: display, keyboard, random state and
// files reset, every program-wide variable "" or 0.
void restart_program(Game& game);

}  // namespace rowstack
