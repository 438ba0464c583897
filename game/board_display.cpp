#include "game/board_display.h"

#include <array>
#include <string_view>

#include "board/board_rows.h"

namespace rowstack {

// Two empty lines above every row line and two below the last, 20 lines in
// all, so row 6 stands on line 3 and row 1 on line 18.
void print_board_display(Game& game) {
  std::array<BoardRowText, kRows> rows;
  std::array<std::string_view, 3 * kRows + 2> lines{};
  for (int row = kRows; row >= 1; --row) {
    BoardRowText& text = rows[kRows - row];
    board_row_line(game, row, text);
    lines[3 * (kRows - row) + 2] = text.view();
  }
  platform::Console& console = game.console();
  console.clear_screen();
  console.print_lines(lines);
}

}  // namespace rowstack
