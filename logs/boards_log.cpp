#include "logs/boards_log.h"

#include "logs/log_append.h"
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
  game.boards_file_name = kBoardsLogFile;
  std::string& entry = game.line_text;
  entry.assign(" GAMEPLD =");
  Console::append_str_of_int64(entry, game.games_played);
  entry += " \r\n";
  for (int row = kRows; row >= 1; --row) {
    entry += "\r\n";
    for (int column = 0; column < kColumns; ++column) {
      const int cell = cell_index(column, row);
      entry += column == 0 ? "     " : "  ";
      entry += static_cast<char>('A' + column);
      entry += static_cast<char>('0' + row);
      entry += "= ";
      entry += game.board_cells[cell];
      entry += game.cell_move_numbers[cell];
    }
    entry += "\r\n";
  }
  append_to_log(game, kBoardsLogFile, entry);
}

// Closes the game's board entry with the separator line.
void end_boards_log_entry(Game& game) {
  game.boards_file_name = kBoardsLogFile;
  game.line_text.assign(BOARD_LOG_END_LINE);
  game.line_text += "\r\n";
  append_to_log(game, kBoardsLogFile, game.line_text);
}

}  // namespace rowstack
