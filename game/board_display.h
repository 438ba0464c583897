#pragma once
// The screen board: 20 lines from the top of a cleared screen, one 71-character
// line per row, row 6 first, each cell shown as its mark and move number.

#include <array>
#include <string_view>

#include "board/game.h"

namespace rowstack {

struct BoardRowText {
  std::array<char, 71> chars{};
  std::string_view view() const { return std::string_view(chars.data(), chars.size()); }
};

// The line of one row (1..6): for each column a label such as "  B6= " (ten
// leading blanks for column A) and the cell's mark and number.
void board_row_line(const GameState& state, int row, BoardRowText& line);

// Clears the screen and prints the board, leaving the cursor on line 21.
void print_board_display(Game& game);

}  // namespace rowstack
