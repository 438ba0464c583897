#include "board/move_steps.h"

#include "board/line_windows.h"

namespace rowstack {

namespace {

const Text kBlank = " ";
const Text kNoNumber = "  ";

// Plain byte tests instead of string comparisons: these run on every cell
// after every move.
bool placed_in(const Text& mark) { return !(mark.size() == 1 && mark[0] == ' '); }

bool holds_four(const Text& window, char letter) {
  return window.size() == 4 && window[0] == letter && window[1] == letter && window[2] == letter &&
         window[3] == letter;
}

// The cells' texts one after another; one byte each on every board in play.
void join_cells(const CellTable<Text>& cells, Text& joined) {
  joined.resize(kCells);
  for (int i = 0; i < kCells; ++i) {
    if (cells[i].size() != 1) {
      joined.clear();
      for (const Text& cell : cells) joined += cell;
      return;
    }
    joined[i] = cells[i][0];
  }
}

}  // namespace

// "01".."42" for a move count in that range; nothing otherwise.
void number_the_move(GameState& s) {
  if (s.move_count >= 1 && s.move_count <= 42) {
    const auto n = static_cast<int>(s.move_count);
    s.move_number_text = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }
  if (const auto cell = cell_index_of(s.chosen_move); cell && s.cell_move_numbers[*cell] == kNoNumber) {
    s.cell_move_numbers[*cell] = s.move_number_text;
  }
}

// The board strings are built from copies that take the mover's letter (and
// its swap) the first time a cell is found filled; histories get one entry per
// move, and a count outside 1..42 falls back to the entries of move 1.
void record_position(GameState& s) {
  if (s.move_count == 1) {
    if (s.move_side == "O") s.next_first_mover = "X";
    if (s.move_side == "X") s.next_first_mover = "O";
  }
  for (int i = 0; i < kCells; ++i) {
    if (placed_in(s.board_cells[i]) && !placed_in(s.board_copy[i])) s.board_copy[i] = s.move_side;
  }
  if (s.move_side == "O") s.opponent_side = "X";
  if (s.move_side == "X") s.opponent_side = "O";
  for (int i = 0; i < kCells; ++i) {
    if (placed_in(s.board_cells[i]) && !placed_in(s.board_copy_swapped[i])) {
      s.board_copy_swapped[i] = s.opponent_side;
    }
  }
  join_cells(s.board_copy, s.board_string);
  join_cells(s.board_copy_swapped, s.board_string_swapped);
  const int k = s.move_count >= 1 && s.move_count <= 42 ? static_cast<int>(s.move_count) : 1;
  s.board_history[k + 1] = s.board_string;
  s.board_history_swapped[k] = s.board_string_swapped;
  s.move_history[k] = s.chosen_move;
}

bool place_mark(GameState& state, const Text& cell, const Text& side) {
  const auto index = cell_index_of(cell);
  if (!index || placed_in(state.board_cells[*index])) return false;
  state.board_cells[*index] = side;
  return true;
}

// Dead windows are "" and never match; the flags are only ever raised, so
// the order of the tests does not matter.
void test_four_in_a_row(GameState& state) {
  for (const LiveWindow& window : kLiveWindows) {
    const Text& text = state.line_windows[window.number];
    if (holds_four(text, 'O')) state.o_won = 1;
    if (holds_four(text, 'X')) state.x_won = 1;
  }
}

void open_cells_above(GameState& state) {
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 1; row < kRows; ++row) {
      if (placed_in(state.board_cells[cell_index(column, row)])) {
        state.playable_marks[cell_index(column, row + 1)] = kBlank;
      }
    }
  }
}

}  // namespace rowstack
