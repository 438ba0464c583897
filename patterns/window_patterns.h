#pragma once
// Points for every empty cell of a line of four that holds two or three marks
// of one side and nothing else.

#include "board/game_state.h"

namespace rowstack {

// Adds to each side's points what the window patterns of the board give it,
// before any veto: every line window is read once for both sides.
void add_window_pattern_points(const GameState& state, PerSide<MoveScoreTable>& points);

// Adds a side's pattern points to its scores on every cell that its
// penalties did not veto.
void add_unvetoed_points(MoveScoreTable& scores, const MoveScoreTable& points, CellMask vetoes);

}  // namespace rowstack
