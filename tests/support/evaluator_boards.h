#pragma once
// Boards for the evaluator tests: a GameState built from the cells that hold
// each letter, as play would leave it, and compact texts of what an evaluator
// wrote, so that a table of cases reads like the positions themselves.

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "board/board_geometry.h"
#include "board/game_state.h"
#include "board/line_windows.h"
#include "board/new_game.h"
#include "board/side.h"
#include "patterns/window_patterns.h"

namespace rowstack::testing {

// A fresh game with "X" on x_cells and "O" on o_cells (cell names separated
// by blanks or commas); row 1 and every cell above a filled cell are open,
// and the line windows built, as after those moves.
inline GameState board_with(std::string_view x_cells, std::string_view o_cells) {
  GameState s;
  reset_game_state(s);
  set_up_board(s);
  auto place = [&s](std::string_view cells, const char* letter) {
    std::istringstream names{std::string(cells)};
    std::string name;
    while (names >> name) {
      if (name.back() == ',') name.pop_back();
      const auto cell = cell_index_of(name);
      if (!cell) throw std::invalid_argument("bad cell name " + name);
      s.board_cells[*cell] = letter;
    }
  };
  place(x_cells, "X");
  place(o_cells, "O");
  for (int cell = 0; cell < kCells; ++cell) {
    if (s.board_cells[cell] != " " && row_of(cell) < kRows) s.playable_marks[cell + 1] = " ";
  }
  build_line_windows(s);
  return s;
}

// What the window patterns add to a computer side's scores in its turn: the
// side's points on the board, whose windows are built first as a move
// builds them, past the side's vetoes.
inline void score_window_patterns(GameState& s, const Side& side) {
  build_line_windows(s);
  MoveScoreTable points_x{}, points_o{};
  add_window_pattern_points(s, points_x, points_o);
  add_unvetoed_points(s.*side.move_score, side.letter == 'X' ? points_x : points_o, s.*side.veto_mark);
}

// The board, row 6 first, for failure messages.
inline std::string picture(const GameState& s) {
  std::string text;
  for (int row = kRows; row >= 1; --row) {
    text += std::to_string(row) + " |";
    for (int column = 0; column < kColumns; ++column) text += s.board_cells[cell_index(column, row)];
    text += "|\n";
  }
  return text + "   ABCDEFG\n";
}

// The cells whose score is not 0, in cell order: "B1 110, C1 220".
inline std::string nonzero_scores(const MoveScoreTable& scores) {
  std::string text;
  for (int cell = 0; cell < kCells; ++cell) {
    if (scores[cell] == 0) continue;
    if (!text.empty()) text += ", ";
    text += cell_name(cell) + " " + std::to_string(scores[cell]);
  }
  return text;
}

// The cells whose veto mark is not "", in cell order, each followed by its
// mark when that is not "N": "A2 E2".
inline std::string vetoed_cells(const CellTable<Text>& vetoes) {
  std::string text;
  for (int cell = 0; cell < kCells; ++cell) {
    if (vetoes[cell].empty()) continue;
    if (!text.empty()) text += " ";
    text += cell_name(cell);
    if (vetoes[cell] != "N") text += "=\"" + vetoes[cell] + "\"";
  }
  return text;
}

}  // namespace rowstack::testing
