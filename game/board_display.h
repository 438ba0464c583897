#pragma once
// The screen board: 20 lines from the top of a cleared screen, one 71-character
// line per row, row 6 first, each cell shown as its mark and move number.

#include <string>

#include "board/game.h"

namespace rowstack {

// The 71-character line of one row (1..6), written over `line`: for each
// column a label such as "  B6= " (ten leading blanks for column A) and the
// cell's mark and number.
void board_row_line(const GameState& state, int row, std::string& line);

// Clears the screen and prints the board, leaving the cursor on line 21.
void print_board_display(Game& game);

}  // namespace rowstack
