#pragma once
// The runs of weighted records that a won game appends to the learning files:
// the winner's moves with positive weights, the loser's with negative ones.

#include "game/game.h"

namespace rowstack {

void append_winner_run_xwin_file_x(Game& game);
void append_winner_run_xwin_file_o(Game& game);
void append_winner_run_owin_file_x(Game& game);
void append_winner_run_owin_file_o(Game& game);

void append_loser_run_xwin_file_x(Game& game);
void append_loser_run_xwin_file_o(Game& game);
void append_loser_run_owin_file_x(Game& game);
void append_loser_run_owin_file_o(Game& game);

}  // namespace rowstack
