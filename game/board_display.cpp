#include "game/board_display.h"

#include <algorithm>

namespace rowstack {

// A row is built as one text so the screen shows it the same however the
// print items would split; it is shorter than a screen line.
void board_row_line(const GameState& state, int row, std::string& line) {
  // Ten blanks before column A and two before the others, each cell's name
  // and "= ", then its mark and its move number: sized first, then filled.
  std::size_t size = 10 + 2 * (kColumns - 1) + 4 * kColumns;
  for (int column = 0; column < kColumns; ++column) {
    const int cell = cell_index(column, row);
    size += state.board_cells[cell].size() + state.cell_move_numbers[cell].size();
  }
  line.assign(size, ' ');
  char* out = line.data();
  for (int column = 0; column < kColumns; ++column) {
    out += column == 0 ? 10 : 2;
    *out++ = static_cast<char>('A' + column);
    *out++ = static_cast<char>('0' + row);
    *out++ = '=';
    *out++ = ' ';
    const int cell = cell_index(column, row);
    for (const Text* text : {&state.board_cells[cell], &state.cell_move_numbers[cell]}) {
      out = std::copy(text->begin(), text->end(), out);
    }
  }
}

// Two empty lines above every row line and two below the last, 20 lines in
// all, so row 6 stands on line 3 and row 1 on line 18.
void print_board_display(Game& game) {
  platform::Console& console = game.console();
  console.clear_screen();
  for (int row = kRows; row >= 1; --row) {
    console.print_statement({});
    console.print_statement({});
    board_row_line(game, row, game.line_text);
    console.print_statement({game.line_text});
  }
  console.print_statement({});
  console.print_statement({});
}

}  // namespace rowstack
