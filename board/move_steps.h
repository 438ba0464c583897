#pragma once
// The board steps of a move, pure functions of the game state: the mark put
// down, the move numbered and recorded, four in a row tested and the cells
// above filled ones opened. The move routine runs them in order; tests and
// tools use them to explore positions without a screen.

#include "board/game_state.h"

namespace rowstack {

// Puts `mark` into `cell` when that cell is empty; returns whether a mark
// was placed. Playable marks are not consulted.
bool place_mark(GameState& state, Cell cell, Mark mark);

// Sets move_number_text to a move count of 1..42, and numbers the cell of
// chosen_move when it has no number yet.
void number_the_move(GameState& state);

// The board copies, board strings and histories after a move of move_side,
// and next_first_mover after the first move of a game.
void record_position(GameState& state);

// Raises a side's won flag when it holds the four cells of a line of the
// board (of a live window); never lowers it.
void test_four_in_a_row(GameState& state);

// Opens, for every filled cell of rows 1 to 5, the cell directly above.
void open_cells_above(GameState& state);

// The cells that may take a mark: empty and open (row 1, or the cell below
// filled).
inline CellMask playable_cells(const GameState& state) {
  return state.playable_marks & ~state.board_cells.filled() & kAllCells;
}
inline bool playable(const GameState& state, int cell) { return has_cell(playable_cells(state), cell); }

}  // namespace rowstack
