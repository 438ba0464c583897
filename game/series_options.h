#pragma once
// The start of a series (title screen, number of games, play speed, the logs
// emptied) and the options of its first game: game type, the yes-or-no option
// questions of that type, the opening mode and the first mover.

#include "game/turns.h"

namespace rowstack {

// The answer rule of the yes-or-no option questions: "" becomes "Y", "n"
// becomes "N"; true when the answer is then "Y" or "N". A refused text stays.
bool yes_no_answer(Text& answer);

// Brings up the screen, shows the title, asks for the number of games and the
// play speed, and empties both logs.
void series_start(Game& game);

// The menu and the options of the first game, back to the menu on a refused
// yes-or-no answer; draws the empty board and returns the first mover.
Mover ask_series_options(Game& game);

}  // namespace rowstack
