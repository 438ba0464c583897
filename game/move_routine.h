#pragma once
// The move routine: applies chosen_move for move_side to the board, redraws
// the screen board, and tests for four in a row and a full board. With
// move_side "" it only redraws the board.

#include "game/game.h"

namespace rowstack {

void apply_move(Game& game);

// The same routine with the per-move log given by the caller; apply_move
// passes log_move_scores.
using MoveLogger = void (*)(Game&);
void apply_move_with_log(Game& game, MoveLogger log);

// The pure board steps of the move routine, also used to explore positions
// without a screen.

// Puts `side` into the cell named `cell` when that cell is empty; returns
// whether a mark was placed. Playable marks are not consulted.
bool place_mark(GameState& state, const Text& cell, const Text& side);

// Compares every window with "OOOO" and "XXXX" (vertical, horizontal and the
// two diagonal directions in turn) and raises o_won / x_won; never lowers them.
void test_four_in_a_row(GameState& state);

// Opens, for every filled cell of rows 1 to 5, the cell directly above.
void open_cells_above(GameState& state);

}  // namespace rowstack
