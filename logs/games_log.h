#pragma once
// The game log "LASTGAMESSAVED.TXT": a line per move with both sides'
// evaluation shares, and a separator after each game.

#include "board/game.h"

namespace rowstack {

void reset_games_log(Game& game);
void log_move_scores(Game& game);
void end_games_log_entry(Game& game);

}  // namespace rowstack
