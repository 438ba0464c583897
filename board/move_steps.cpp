#include "board/move_steps.h"

#include "board/line_windows.h"

namespace rowstack {

// A count of 1..42 gives the move's number; any other leaves it as it was.
void number_the_move(GameState& s) {
  if (s.move_count >= 1 && s.move_count <= 42) s.move_number_text = static_cast<MoveNumber>(s.move_count);
  if (s.chosen_move != kNoCell && s.cell_move_numbers[s.chosen_move] == 0) {
    s.cell_move_numbers[s.chosen_move] = s.move_number_text;
  }
}

// The copies take the mover's letter (and its swap) in every cell that is
// filled on the board and not yet in the copy; histories get one entry per
// move, and a count outside 1..42 falls back to the entries of move 1.
void record_position(GameState& s) {
  if (s.move_count == 1 && is_side(s.move_side)) s.next_first_mover = mark_of(opponent(side_of(s.move_side)));
  const CellMask filled = s.board_cells.filled();
  if (is_side(s.move_side)) {
    const Side mover = side_of(s.move_side);
    s.board_copy.of(mover) |= filled & ~s.board_copy.filled();
    s.opponent_side = mark_of(opponent(mover));
    s.board_copy_swapped.of(opponent(mover)) |= filled & ~s.board_copy_swapped.filled();
  }
  s.board_string = s.board_copy;
  s.board_string_swapped = s.board_copy_swapped;
  const int k = s.move_history.contains(s.move_count) ? static_cast<int>(s.move_count) : 1;
  s.board_history[k + 1] = s.board_string;
  s.board_history_swapped[k] = s.board_string_swapped;
  s.move_history[k] = s.chosen_move;
}

bool place_mark(GameState& state, Cell cell, Mark mark) {
  if (cell < 0 || cell >= kCells || has_cell(state.board_cells.filled(), cell) || !is_side(mark)) return false;
  state.board_cells.of(side_of(mark)) |= cell_bit(cell);
  return true;
}

// Every line of the board is looked at, as the live windows hold them; the
// flags are only ever raised, so the order of the tests does not matter.
void test_four_in_a_row(GameState& state) {
  if (holds_four(state.board_cells.of(side_o))) state.won[side_o] = 1;
  if (holds_four(state.board_cells.of(side_x))) state.won[side_x] = 1;
}

void open_cells_above(GameState& state) {
  state.playable_marks |= (state.board_cells.filled() & ~kTopRow) << 1;
}

}  // namespace rowstack
