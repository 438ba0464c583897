#pragma once
// The options of the first game of a series: the game type at the menu, the
// yes-or-no option questions of that type, the opening mode and the first
// mover.

#include "game/turns.h"

namespace rowstack {

// The answer rule of the yes-or-no option questions: "" becomes "Y", "n"
// becomes "N"; true when the answer is then "Y" or "N". A refused text stays.
bool yes_no_answer(Text& answer);

// The menu and the options of the first game, back to the menu on a refused
// yes-or-no answer; draws the empty board and returns the first mover.
Mover ask_series_options(Game& game);

}  // namespace rowstack
