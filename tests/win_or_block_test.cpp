/*
 * Each position is built from two lists of cell names and handed to find_win_or_block, which
 * leaves its answer in chosen_move and in the two flags of the side to move. The table settles
 * which cell is taken when several would do, and when a win goes before a block. The later tests
 * cover what a call overwrites, what it leaves alone, and its dependence on line_windows, which
 * must match the marks before the search runs.
 */
#include "tactics/win_or_block.h"

#include <gtest/gtest.h>

#include "tests/support/evaluator_boards.h"

namespace rowstack {
namespace {

using testing::board_with;
using testing::picture;

struct WinOrBlockCase {
  const char* what;
  Side side;  // the side to move
  const char* x;
  const char* o;
  // Empty when there is neither a win nor a block to play; both flags are 0 in those cases.
  const char* chosen;
  int win;
  int block;
};

// The place of the blank within its line of four counts first. In the case "blank position
// outranks window" O can win at F1, third in D1 to G1, or at G4, fourth in G1 to G4, and G4 is
// chosen. With equal places the line decides: E1, fourth in B1 to E1, goes before D4, fourth in D1
// to D4.
const WinOrBlockCase kCases[] = {
    {"empty board", side_x, "", "", "", 0, 0},
    {"end beats start of one row", side_x, "B1 C1 D1", "B2 C2 D2", "E1", 1, 0},
    {"equal blank position: greater window", side_x, "A1 A2 A3 D1 E1 F1", "B1 C1 C2 D2 E2 E3", "G1", 1, 0},
    {"a gap in a row", side_x, "A1 C1 D1", "A2 C2 D2", "B1", 1, 0},
    {"own win over a block", side_x, "C1 C2 C3", "D1 D2 D3", "C4", 1, 0},
    {"block on top of a column", side_x, "A1 B1 G1", "D1 D2 D3", "D4", 0, 1},
    {"an own four that cannot be played yet", side_x, "A2 B2 C2", "A1 B1 C1 G1", "D1", 0, 1},
    {"two blocking cells: the right end", side_x, "B2 C2", "B1 C1 D1", "E1", 0, 1},
    {"last match stands, not the first", side_o, "C2 D2 D3", "C1 D1 E1", "F1", 1, 0},
    {"blank position outranks window", side_o, "A1 C1 C2 E2 E3", "D1 E1 G1 G2 G3", "G4", 1, 0},
    {"equal blank position: horizontal beats vertical", side_o, "C2 C3 F1 F2 G1", "B1 C1 D1 D2 D3", "E1", 1,
     0},
    {"up-left diagonal beats horizontal", side_o, "A1 A2 A3 A5 B1 B2", "C1 C2 D1 F1 A4", "B3", 1, 0},
    {"up-right diagonal beats up-left", side_o, "A2 B2 C1 D2 F1 F2 G1 G2 G3", "A1 A3 A4 B1 C2 D1 E1 E2 G4",
     "F3", 1, 0},
    {"one cell completing two lines", side_o, "A2 B2 B3 G1", "A1 B1 D1 E1", "C1", 1, 0},
    {"win over block, side O", side_o, "B1 C1 D1", "A1 A2 A3", "A4", 1, 0},
    {"two blocking cells, side O", side_o, "C1 D1 E1", "G1 G2", "F1", 0, 1},
    {"blocks follow the same order", side_o, "D1 E1 E2 E3 G1", "B1 C1 D2 G2", "E4", 0, 1},
    {"an own line not yet playable does not stop a block", side_o, "A1 C1 G1 G2 G3", "B1 A2 B2 C2 E1", "G4",
     0, 1},
    {"an own four not yet playable is no win", side_o, "B1 D1 G1 G2", "C1 B2 C2 D2", "", 0, 0},
    {"an opponent four not yet playable is no block", side_o, "C1 B2 C2 D2", "B1 D1 G1 G2", "", 0, 0},
    {"no three with a blank", side_o, "C2 D2", "C1 D1", "", 0, 0},
    {"a cell completing four for both letters is a win, X", side_x, "A1 B1 C1", "E1 F1 G1", "D1", 1, 0},
    {"a cell completing four for both letters is a win, O", side_o, "A1 B1 C1", "E1 F1 G1", "D1", 1, 0},
    {"a gap under three stacked marks counts like any blank", side_x, "A2 A3 A4", "A5", "A1", 1, 0},
};

TEST(WinOrBlock, FindsTheLastPlayableMatchOfTheSearchOrder) {
  for (const WinOrBlockCase& c : kCases) {
    GameState s = board_with(c.x, c.o);
    SCOPED_TRACE(std::string(c.what) + ", " + std::string(name(c.side)) + " to move\n" + picture(s));
    find_win_or_block(s, c.side);
    EXPECT_EQ(cell_name(s.chosen_move), c.chosen);
    // Both flags are read under the side to move, so a block is recorded for the blocker and not
    // for the side that threatens. They are not counts: C1 completing two lines still gives 1.
    EXPECT_EQ(s.win_found[c.side], c.win);
    EXPECT_EQ(s.block_found[c.side], c.block);
  }
}

TEST(WinOrBlock, ClearsItsResultAndLeavesTheOtherSideAndTheScoresAlone) {
  GameState s = board_with("C1 D1 E1", "C2 D2");
  s.chosen_move = testing::cell("A1");
  s.win_found[side_o] = 1;
  // This old 1 is still 1 after the call because a new block is found; only the second half, where
  // nothing is found, shows that the flag is cleared.
  s.block_found[side_o] = 1;
  s.win_found[side_x] = 1;
  s.move_score[side_x][0] = 5;
  s.veto_mark[side_x] = cell_bit(0);
  find_win_or_block(s, side_o);  // X threatens B1 and F1: F1 is blocked
  EXPECT_EQ(cell_name(s.chosen_move), "F1");
  EXPECT_EQ(s.win_found[side_o], 0);
  EXPECT_EQ(s.block_found[side_o], 1);
  EXPECT_EQ(s.win_found[side_x], 1);
  EXPECT_EQ(s.move_score[side_x][0], 5);
  EXPECT_EQ(s.veto_mark[side_x], cell_bit(0));

  s = board_with("C1 D1", "C2 D2");
  s.chosen_move = testing::cell("A1");
  s.win_found[side_x] = 1;
  s.block_found[side_x] = 1;
  find_win_or_block(s, side_x);
  EXPECT_EQ(s.chosen_move, kNoCell);
  EXPECT_EQ(s.win_found[side_x], 0);
  EXPECT_EQ(s.block_found[side_x], 0);
}

// The move routine keeps the windows of the board after every move; the
// search reads them as they stand.
TEST(WinOrBlock, ReadsTheLineWindowsThatTheMovesLeft) {
  GameState s = board_with("A1 B1 C1", "");
  find_win_or_block(s, side_x);
  EXPECT_EQ(cell_name(s.chosen_move), "D1");
  // The three marks stay in board_cells, so finding nothing now shows that the search does not
  // fall back on the cells.
  s.line_windows = kNoLineWindows;  // as at the top of a game, before any move
  find_win_or_block(s, side_x);
  EXPECT_EQ(s.chosen_move, kNoCell);
}

}  // namespace
}  // namespace rowstack
