/*
 * A cell that would complete a horizontal or diagonal four makes the cell below it dangerous to
 * fill, since that opens the winning cell. The tests run the two marking routines, separately or
 * together, and check the penalties added to move_score and the matching bits in veto_mark for the
 * computer's side. The column weights, tested last, are a separate addition to the same scores,
 * given to cells that already hold the side's own mark.
 */
#include "penalties/winning_cell_penalties.h"

#include <gtest/gtest.h>

#include "penalties/column_weights.h"
#include "tests/support/evaluator_boards.h"

namespace rowstack {
namespace {

using testing::board_with;
using testing::nonzero_scores;
using testing::picture;
using testing::vetoed_cells;

enum Lines { kHorizontal, kDiagonal, kBoth };

// Each test excludes only the opposite single choice, so kBoth passes both and the horizontal
// routine runs first.
void mark_under_wins(GameState& s, Side side, Lines lines) {
  if (lines != kDiagonal) mark_under_wins_horizontal(s, side);
  if (lines != kHorizontal) mark_under_wins_diagonal(s, side);
}

// The cell names of a "B1 110, C1 220" score text: "B1 C1".
std::string cells_of(std::string_view scores) {
  // Takes the two-letter cell name and jumps past the next comma and space. For "B1 110, C1 220"
  // it reads B1 at 0, finds the comma at 6, reads C1 at 8 and stops when no further comma is
  // found.
  std::string cells;
  for (std::size_t at = 0; at < scores.size();) {
    if (!cells.empty()) cells += " ";
    cells += scores.substr(at, 2);
    const std::size_t next = scores.find(", ", at);
    at = next == std::string_view::npos ? scores.size() : next + 2;
  }
  return cells;
}

struct PenaltyCase {
  const char* what;
  const char* x;
  const char* o;
  Lines lines;
  const char* x_scores;  // computer X's penalties
  const char* o_scores;  // computer O's penalties, same board
};

// Every completed line costs 1000 if it is the computer's own and 2000 if it is the opponent's. X
// on B3, C3 and D3 can win at A3 or E3, so A2 and E2 get -1000 for X and -2000 for O. Lines
// through one winning cell add up: ten lines of O through D4, four horizontal and six diagonal,
// give D3 -20000 for X and -10000 for O. A winning cell in row 1 has no cell below it and costs
// nothing.
const PenaltyCase kPenaltyCases[] = {
    {"empty board", "", "", kBoth, "", ""},
    {"horizontal three with room on both sides", "B3 C3 D3", "", kHorizontal, "A2 -1000, E2 -1000",
     "A2 -2000, E2 -2000"},
    {"target below an empty winning cell is itself empty", "G4", "D4 E4 F4", kHorizontal, "C3 -2000",
     "C3 -1000"},
    {"winning cell in row 1 carries no rule", "B1 C1 D1", "", kBoth, "", ""},
    {"one winning cell completing a four of each letter", "A4 B4 C4", "E4 F4 G4", kHorizontal, "D3 -3000",
     "D3 -3000"},
    {"one winning cell completing four horizontal lines", "A3 B3 C3 E3 F3 G3", "", kHorizontal, "D2 -4000",
     "D2 -8000"},
    {"a filled target still takes the penalty", "D1", "A2 B2 C2", kHorizontal, "D1 -2000", "D1 -1000"},
    {"a second blank or a mixed line fires nothing", "A3 D3 A5 D5", "C5", kBoth, "", ""},
    {"vertical threats are ignored", "A1 A2 A3", "", kBoth, "", ""},
    {"rising to the right", "A1 B2 C3", "", kDiagonal, "D3 -1000", "D3 -2000"},
    {"rising to the right, low end in row 1", "B2 C3 D4", "", kDiagonal, "E4 -1000", "E4 -2000"},
    {"rising to the left", "D2 C3 B4", "", kDiagonal, "A4 -1000", "A4 -2000"},
    {"winning cell inside the line, X", "A1 B2 D4", "", kDiagonal, "C2 -1000", "C2 -2000"},
    {"winning cell inside the line, O", "", "G1 E3 D4", kDiagonal, "F1 -2000", "F1 -1000"},
    {"a complete four still feeds the line next to it", "A1 B2 C3 D4", "", kDiagonal, "E4 -1000", "E4 -2000"},
    {"both ends blocked", "B2 C3 D4", "A1 E5", kDiagonal, "", ""},
    {"two diagonal lines through one cell", "A1 B2 C3 E5", "", kDiagonal, "D3 -2000", "D3 -4000"},
    {"six diagonal lines through one cell", "A1 B2 C3 E5 F6 G1 F2 E3 C5 B6", "", kDiagonal, "D3 -6000",
     "D3 -12000"},
    {"ten lines through one cell, both routines", "", "A4 B4 C4 E4 F4 G4 A1 B2 C3 E5 F6 G1 F2 E3 C5 B6",
     kBoth, "D3 -20000", "D3 -10000"},
    {"ten lines, diagonal alone", "", "A4 B4 C4 E4 F4 G4 A1 B2 C3 E5 F6 G1 F2 E3 C5 B6", kDiagonal,
     "D3 -12000", "D3 -6000"},
    {"a target that is itself a winning cell", "A1 B2 C3 B1 C2 E4", "", kDiagonal, "D2 -1000, D3 -1000",
     "D2 -2000, D3 -2000"},
    {"a playable target", "B1 C2 E4", "D1", kDiagonal, "D2 -1000", "D2 -2000"},
    {"a four of each letter through one diagonal cell", "C3 B4 A5", "E3 F4 G5", kDiagonal, "D1 -3000",
     "D1 -3000"},
    {"horizontal and diagonal hits add up", "E2 F2 G2 C3 B4 A5", "", kBoth, "D1 -2000", "D1 -4000"},
    {"a filled target under a diagonal winning cell", "C3 D4 E5", "B1", kDiagonal, "B1 -1000, F5 -1000",
     "B1 -2000, F5 -2000"},
};

TEST(WinningCellPenalties, PenaliseAndVetoTheCellBelowEveryWinningCell) {
  for (const PenaltyCase& c : kPenaltyCases) {
    for (Side side : kBothSides) {
      // A fresh board for each side, because penalties and vetoes would otherwise pile up from the
      // previous call.
      GameState s = board_with(c.x, c.o);
      mark_under_wins(s, side, c.lines);
      const std::string expected = side == side_x ? c.x_scores : c.o_scores;
      SCOPED_TRACE(std::string(c.what) + ", computer " + std::string(name(side)) + "\n" + picture(s));
      EXPECT_EQ(nonzero_scores(s.move_score[side]), expected);
      // The vetoed cells must be exactly the penalised ones, so their names are taken from the
      // expected scores and not listed again.
      EXPECT_EQ(vetoed_cells(s.veto_mark[side]), cells_of(expected));
      EXPECT_EQ(nonzero_scores(s.move_score[opponent(side)]), "");
      EXPECT_EQ(vetoed_cells(s.veto_mark[opponent(side)]), "");
    }
  }
}

TEST(WinningCellPenalties, EveryCallSetsOnlyItsOwnSidesPenaltyValues) {
  for (Lines lines : {kHorizontal, kDiagonal}) {
    // These marks form no horizontal threat, yet the horizontal routine must still set both
    // values; they do not depend on a hit.
    GameState s = board_with("A1 B2 C3", "");
    mark_under_wins(s, side_x, lines);
    EXPECT_EQ(s.own_win_penalty[side_x], -1000);
    EXPECT_EQ(s.opponent_win_penalty[side_x], -2000);
    EXPECT_EQ(s.own_win_penalty[side_o], 0);
    EXPECT_EQ(s.opponent_win_penalty[side_o], 0);
  }
}

TEST(WinningCellPenalties, OnlyAddToWhatTheScoresHold) {
  GameState s = board_with("B3 C3 D3 A1 B2 C3", "");
  s.move_score[side_x][cell_index(0, 2)] = 500;       // A2
  s.veto_mark[side_x] |= cell_bit(cell_index(6, 6));  // G6, no target: stays
  for (int call = 0; call < 2; ++call) {
    mark_under_wins_horizontal(s, side_x);
    mark_under_wins_diagonal(s, side_x);
  }
  // Scores add up while vetoes are plain bits. A2 starts at 500 and loses 1000 in each of two
  // rounds, ending at -1500, but its veto looks the same after one round or two.
  EXPECT_EQ(nonzero_scores(s.move_score[side_x]), "A2 -1500, D3 -2000, E2 -2000");
  EXPECT_EQ(vetoed_cells(s.veto_mark[side_x]), "A2 D3 E2 G6");
}

struct ColumnWeightCase {
  const char* x;
  const char* o;
  const char* x_scores;
  const char* o_scores;
};

TEST(ColumnWeights, WeighTheCellsThatHoldTheSidesOwnMark) {
  // The weight depends on the column alone: 20 at the edges, then 40, 60 and 80 in the middle. D1
  // and D2 therefore both get 80, and empty cells get nothing.
  const ColumnWeightCase cases[] = {
      {"", "", "", ""},
      {"D1 D2", "C1", "D1 80, D2 80", "C1 60"},
      {"A1 G1 D1", "B1 F1 E1 C2", "A1 20, D1 80, G1 20", "B1 40, C2 60, E1 60, F1 40"},
  };
  for (const ColumnWeightCase& c : cases) {
    GameState s = board_with(c.x, c.o);
    SCOPED_TRACE(picture(s));
    add_column_weights(s, side_x, s.move_score[side_x]);
    EXPECT_EQ(nonzero_scores(s.move_score[side_x]), c.x_scores);
    EXPECT_EQ(nonzero_scores(s.move_score[side_o]), "");
    // The second side is weighed on the same state to show that the first side's scores survive
    // it.
    add_column_weights(s, side_o, s.move_score[side_o]);
    EXPECT_EQ(nonzero_scores(s.move_score[side_o]), c.o_scores);
    EXPECT_EQ(nonzero_scores(s.move_score[side_x]), c.x_scores);
  }
}

TEST(ColumnWeights, AddOnTopOfTheScoresAndAgainOnASecondCall) {
  GameState s = board_with("B1", "D1");
  s.move_score[side_x][cell_index(1, 1)] = -100;  // B1
  s.move_score[side_x][cell_index(3, 1)] = 7;     // D1, the opponent's cell
  add_column_weights(s, side_x, s.move_score[side_x]);
  // B1 rises by 40 from -100 to -60, then to -20 on the second call. D1 keeps its 7 because the
  // mark there is O's.
  EXPECT_EQ(nonzero_scores(s.move_score[side_x]), "B1 -60, D1 7");
  add_column_weights(s, side_x, s.move_score[side_x]);
  EXPECT_EQ(nonzero_scores(s.move_score[side_x]), "B1 -20, D1 7");
}

}  // namespace
}  // namespace rowstack
