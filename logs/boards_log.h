#pragma once
// The board log "LASTBOARDSSAVED.TXT": the final board of every game.

#include "board/game.h"

namespace rowstack {

void reset_boards_log(Game& game);
void log_final_board(Game& game);
void end_boards_log_entry(Game& game);

}  // namespace rowstack
