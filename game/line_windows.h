#pragma once
// The line windows: every line of four cells on the board, numbered as on an
// 8 x 8 board (0-39 vertical, 40-79 horizontal, 80-104 and 105-129 the two
// diagonal directions); only the 69 that lie inside the 7 x 6 board are live.

#include "game/game_state.h"

namespace rowstack {

// Refills the 69 live entries of line_windows from board_cells.
void build_line_windows(GameState& state);

}  // namespace rowstack
