#pragma once
// The board steps of a move, pure functions of the game state: the mark put
// down, the move numbered and recorded, four in a row tested and the cells
// above filled ones opened. The move routine runs them in order; tests and
// tools use them to explore positions without a screen.

#include "board/game_state.h"

namespace rowstack {

// Puts `side` into the cell named `cell` when that cell is empty; returns
// whether a mark was placed. Playable marks are not consulted.
bool place_mark(GameState& state, const Text& cell, const Text& side);

// Writes "01".."42" to move_number_text for a move count in that range, and
// numbers the cell of chosen_move when it has no number yet.
void number_the_move(GameState& state);

// The board copies, board strings and histories after a move of move_side,
// and next_first_mover after the first move of a game.
void record_position(GameState& state);

// Compares every live window with "OOOO" and "XXXX" and raises o_won /
// x_won; never lowers them.
void test_four_in_a_row(GameState& state);

// Opens, for every filled cell of rows 1 to 5, the cell directly above.
void open_cells_above(GameState& state);

// Whether a mark may go into the cell: it is empty and open (its own row 1,
// or the cell below it filled).
inline bool playable(const GameState& state, int cell) {
  return state.board_cells[cell] == " " && state.playable_marks[cell] == " ";
}

}  // namespace rowstack
