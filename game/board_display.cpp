#include "game/board_display.h"

namespace rowstack {

// A row is built as one text so the screen shows it the same however the
// print items would split; it is shorter than a screen line.
std::string board_row_line(const GameState& state, int row) {
  std::string line;
  line.reserve(71);
  for (int column = 0; column < kColumns; ++column) {
    line += column == 0 ? "          " : "  ";
    line += static_cast<char>('A' + column);
    line += static_cast<char>('0' + row);
    line += "= ";
    const int cell = cell_index(column, row);
    line += state.board_cells[cell];
    line += state.cell_move_numbers[cell];
  }
  return line;
}

// Two empty lines above every row line and two below the last, 20 lines in
// all, so row 6 stands on line 3 and row 1 on line 18.
void print_board_display(Game& game) {
  platform::Console& console = game.console();
  console.clear_screen();
  for (int row = kRows; row >= 1; --row) {
    console.print_statement({});
    console.print_statement({});
    console.print_statement({board_row_line(game, row)});
  }
  console.print_statement({});
  console.print_statement({});
}

}  // namespace rowstack
