#include "logs/boards_log.h"

#include "logs/log_files.h"

namespace rowstack {

using platform::Console;
using platform::FileMode;

namespace {

// Opens the board log for appending under its name, as every writer does.
platform::FileTable& open_boards_log(Game& game, FileMode mode) {
  game.boards_file_name = kBoardsLogFile;
  game.files().open_file(game.boards_file_name, mode, kWriteFileNumber);
  return game.files();
}

}  // namespace

// Creates or empties the board log at the start of a series.
void reset_boards_log(Game& game) { open_boards_log(game, FileMode::output).close_file(kWriteFileNumber); }

// Appends the header and the final board of the game just ended, row 6 first,
// every cell as its label, its mark and the number of the move that filled it.
void log_final_board(Game& game) {
  auto& files = open_boards_log(game, FileMode::append);
  files.print_to_file(kWriteFileNumber, " GAMEPLD =", 0, 0);
  files.print_to_file(kWriteFileNumber, Console::str_of_int64(game.games_played), 1, 1);
  for (int row = kRows; row >= 1; --row) {
    files.print_to_file(kWriteFileNumber, "", 0, 1);
    for (int column = 0; column < kColumns; ++column) {
      const int cell = cell_index(column, row);
      const std::string label = (column == 0 ? "     " : "  ") + cell_name(cell) + "= ";
      files.print_to_file(kWriteFileNumber, label, 0, 0);
      files.print_to_file(kWriteFileNumber, game.board_cells[cell] + game.cell_move_numbers[cell], 0,
                          column == kColumns - 1 ? 1 : 0);
    }
  }
  files.close_file(kWriteFileNumber);
}

// Closes the game's board entry with the separator line.
void end_boards_log_entry(Game& game) {
  auto& files = open_boards_log(game, FileMode::append);
  files.print_to_file(kWriteFileNumber, BOARD_LOG_END_LINE, 0, 1);
  files.close_file(kWriteFileNumber);
}

}  // namespace rowstack
