#pragma once
// Boards for the evaluator tests: a GameState built from the cells that hold
// each side's marks, as play would leave it, and compact texts of what an
// evaluator wrote, so that a table of cases reads like the positions
// themselves.

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "board/game_state.h"
#include "board/line_windows.h"
#include "board/new_game.h"
#include "patterns/window_patterns.h"
#include "tests/support/state_text.h"

namespace rowstack::testing {

// A fresh game with "X" on x_cells and "O" on o_cells (cell names separated
// by blanks or commas); row 1 and every cell above a filled cell are open,
// and the line windows built, as after those moves.
inline GameState board_with(std::string_view x_cells, std::string_view o_cells) {
  GameState s;
  reset_game_state(s);
  set_up_board(s);
  auto place = [&s](std::string_view cells, char mark) {
    std::istringstream names{std::string(cells)};
    std::string name;
    while (names >> name) {
      if (name.back() == ',') name.pop_back();
      put(s.board_cells, name, mark);
    }
  };
  place(x_cells, 'X');
  place(o_cells, 'O');
  s.playable_marks |= (s.board_cells.filled() & ~kTopRow) << 1;
  build_line_windows(s);
  return s;
}

// The board, row 6 first, for failure messages.
inline std::string picture(const GameState& s) {
  std::string text;
  for (int row = kRows; row >= 1; --row) {
    text += std::to_string(row) + " |";
    for (int column = 0; column < kColumns; ++column) {
      text += text_of(s.board_cells.mark_at(cell_index(column, row)));
    }
    text += "|\n";
  }
  return text + "   ABCDEFG\n";
}

// The cells whose score is not 0, in cell order: "B1 110, C1 220".
inline std::string nonzero_scores(const MoveScoreTable& scores) {
  std::string text;
  for (int c = 0; c < kCells; ++c) {
    if (scores[c] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::string(cell_name(c)) + " " + std::to_string(scores[c]);
  }
  return text;
}

// The vetoed cells, in cell order: "A2 E2".
inline std::string vetoed_cells(CellMask vetoes) { return cell_names(vetoes); }

// What the window patterns add to a computer side's scores in its turn: the
// side's points on the board, whose windows are built first as a move
// builds them, past the side's vetoes.
inline void score_window_patterns(GameState& s, Side side) {
  build_line_windows(s);
  PerSide<MoveScoreTable> points{};
  add_window_pattern_points(s, points);
  add_unvetoed_points(s.move_score[side], points[side], s.veto_mark[side]);
}

}  // namespace rowstack::testing
