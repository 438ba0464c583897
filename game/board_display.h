#pragma once
// The screen board: 20 lines from the top of a cleared screen, one 71-character
// line per row, row 6 first, each cell shown as its mark and move number.

#include "board/game.h"

namespace rowstack {

// Clears the screen and prints the board, leaving the cursor on line 21.
void print_board_display(Game& game);

}  // namespace rowstack
