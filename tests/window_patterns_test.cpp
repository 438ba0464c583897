/*
 * Two things are tested: the table of rules, which pairs a window's four marks with a blank cell
 * and a weight, and the scorer that adds those weights to a side's move scores. Positions with
 * known scores come first, then the scorer's use of old scores, vetoes and line_windows. Last,
 * random boards compare it with two plain reference versions and with the same board seen from the
 * other side. The scorer trusts line_windows as it finds them, so they have to be built from the
 * board before it runs.
 */
#include "patterns/window_patterns.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "board/board_geometry.h"
#include "board/line_windows.h"
#include "patterns/window_pattern_rules.h"
#include "penalties/winning_cell_penalties.h"
#include "tests/support/evaluator_boards.h"

namespace rowstack {
namespace {

using testing::board_with;
using testing::nonzero_scores;
using testing::picture;
using testing::score_window_patterns;
using testing::window_code;
using testing::window_text;

// The four characters have no terminating zero, so the string takes its length from the range.
std::string text_of(const std::array<char, 4>& pattern) { return {pattern.begin(), pattern.end()}; }

int cell(const char* name) { return testing::cell(name); }

TEST(WindowPatternRules, TellingRowsOfSideXsTable) {
  const WindowPatternRuleTable& rules = window_pattern_rules(side_x);
  struct Row {
    int row;
    const char* target;
    int window;
    const char* pattern;
    std::int64_t weight;
  };
  // The table runs in four blocks over 69 windows: own twos, opponent twos, own threes, opponent
  // threes. Two marks can stand in a window in 6 ways with 2 blanks to pay, which makes 12 x 69 =
  // 828 rows, so row 829 is the first "OO". Threes take 4 x 69 = 276 rows for each letter, which
  // puts "XXX" at 1657, "OOO" at 1933 and the end at 2208.
  const Row rows[] = {
      {1, "A1", 0, "  XX", 110},     {22, "A1", 40, "  XX", 110},    {70, "A2", 0, "  XX", 110},
      {828, "D6", 124, "XX  ", 110}, {829, "A1", 0, "  OO", 100},    {1609, "D1", 40, "OO  ", 100},
      {1657, "A1", 0, " XXX", 310},  {1720, "A1", 115, " XXX", 310}, {1885, "D1", 40, "XXX ", 310},
      {1933, "A1", 0, " OOO", 300},  {2161, "D1", 40, "OOO ", 300},  {2208, "D6", 124, "OOO ", 300},
  };
  for (const Row& r : rows) {
    // Row numbers here start at 1, table indexes at 0.
    const WindowPatternRule& rule = rules[r.row - 1];
    SCOPED_TRACE("row " + std::to_string(r.row));
    EXPECT_EQ(cell_name(rule.target), r.target);
    EXPECT_EQ(rule.window, r.window);
    EXPECT_EQ(text_of(rule.pattern), r.pattern);
    EXPECT_EQ(rule.weight, r.weight);
  }
}

TEST(WindowPatternRules, EveryLiveWindowHasItsThirtyTwoRulesOnItsBlanks) {
  const WindowPatternRuleTable& rules = window_pattern_rules(side_x);
  std::set<std::tuple<int, std::string, int>> seen;
  std::map<int, int> rows_per_window;
  std::array<int, kCells> rows_per_target{};
  for (const WindowPatternRule& rule : rules) {
    const auto live = std::find_if(kLiveWindows.begin(), kLiveWindows.end(),
                                   [&](const LiveWindow& w) { return w.number == rule.window; });
    ASSERT_NE(live, kLiveWindows.end()) << rule.window;
    const auto at = std::find(live->cells.begin(), live->cells.end(), rule.target);
    ASSERT_NE(at, live->cells.end());
    // A rule may only pay a cell that its own pattern shows as blank; otherwise points would go to
    // a filled cell.
    EXPECT_EQ(rule.pattern[at - live->cells.begin()], ' ');
    // The insertion fails on a repeated window, pattern and target, which would pay the same cell
    // twice for one window.
    EXPECT_TRUE(seen.insert({rule.window, text_of(rule.pattern), rule.target}).second);
    ++rows_per_window[rule.window];
    // With the target blank, the other three cells hold two marks of one letter in 3 ways and
    // three marks in 1, so both letters together give 8 rows per window. A1 lies in 3 windows and
    // gets 24.
    ++rows_per_target[rule.target];
  }
  // The count is 21 vertical, 24 horizontal and 12 diagonal windows in each of the two directions.
  EXPECT_EQ(rows_per_window.size(), 69u);
  for (const auto& [window, rows] : rows_per_window) EXPECT_EQ(rows, 32) << window;
  // Board row 6 first, columns A to G: eight rows per live window through the cell.
  const int expected[6][7] = {
      {24, 32, 40, 56, 40, 32, 24},  {32, 48, 64, 80, 64, 48, 32}, {40, 64, 88, 104, 88, 64, 40},
      {40, 64, 88, 104, 88, 64, 40}, {32, 48, 64, 80, 64, 48, 32}, {24, 32, 40, 56, 40, 32, 24},
  };
  for (int row = 6; row >= 1; --row) {
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(rows_per_target[cell_index(column, row)], expected[6 - row][column])
          << cell_name(cell_index(column, row));
    }
  }
}

// Weights follow the role and not the letter: a pair of one's own is worth 110 in both tables,
// written "XX" for X and "OO" for O. That is why only the pattern is exchanged here.
TEST(WindowPatternRules, SideOsTableIsSideXsWithTheLettersExchanged) {
  const WindowPatternRuleTable& x = window_pattern_rules(side_x);
  const WindowPatternRuleTable& o = window_pattern_rules(side_o);
  for (int row = 0; row < kWindowPatternRules; ++row) {
    ASSERT_EQ(o[row].target, x[row].target) << row;
    ASSERT_EQ(o[row].window, x[row].window) << row;
    ASSERT_EQ(o[row].weight, x[row].weight) << row;
    ASSERT_EQ(text_of(o[row].pattern), colour_swap(text_of(x[row].pattern))) << row;
  }
  EXPECT_EQ(text_of(o[0].pattern), "  OO");
  EXPECT_EQ(o[0].weight, 110);
}

struct ScoreCase {
  const char* what;
  Side side;
  const char* x;
  const char* o;
  const char* vetoes;  // vetoed cells
  const char* scores;  // every score that is not 0 after one call
};

// Points add up over all windows through a cell. With X on D1 and E1, C1 is blank in B1 to E1 and
// in C1 to F1, so it gets 110 twice. In the case "all four kinds through the board", E1 gets 310
// for the three in B1 to E1, 110 for the pair in C1 to F1 and 100 for the O pair on the diagonal
// from E1 to B4, 520 in all.
const ScoreCase kScoreCases[] = {
    {"empty board", side_x, "", "", "", ""},
    {"a single mark", side_x, "D1", "", "", ""},
    {"two own marks", side_x, "D1 E1", "", "", "B1 110, C1 220, F1 220, G1 110"},
    {"a vetoed cell gets nothing, its window partner still scores", side_x, "D1 E1", "", "C1",
     "B1 110, F1 220, G1 110"},
    {"windows holding both letters earn nothing", side_x, "C1 D1", "E1", "", "A1 110, B1 110"},
    {"one mark of each letter", side_x, "D1", "D2", "", ""},
    {"a four earns nothing, the lines beside it do", side_x, "A1 B1 C1 D1", "", "", "E1 420, F1 110"},
    {"own three on a column", side_x, "D1 D2 D3", "", "", "D4 420, D5 110"},
    {"opponent three on a column: weights follow the role", side_x, "", "D1 D2 D3", "", "D4 400, D5 100"},
    {"own three with its blank vetoed", side_x, "D1 D2 D3", "", "D4", "D5 110"},
    {"unplayable cells score", side_x, "A2 B2 C2", "A1 B1 C1", "", "D1 400, D2 420, E1 100, E2 110"},
    {"the cell below X's winning cell vetoed", side_x, "A2 B2 C2", "A1 B1 C1", "D1",
     "D2 420, E1 100, E2 110"},
    {"all four kinds through the board", side_x, "B1 C1 D1", "C2 D2 C3", "",
     "A1 310, A2 100, A5 100, B2 200, B4 200, C4 100, C5 100, E1 520, E2 200, F1 110, F2 100"},
    {"a veto on a filled cell or off every window changes nothing", side_x, "D1 E1", "", "D1 A6",
     "B1 110, C1 220, F1 220, G1 110"},
    {"O C1, X G1, O D1", side_o, "G1", "C1 D1", "", "A1 110, B1 220, E1 220, F1 110"},
    {"O C1, X E1, O D1", side_o, "E1", "C1 D1", "", "A1 110, B1 110"},
    {"X D1, O A1, X E1: two X are worth 100 to O", side_o, "D1 E1", "A1", "",
     "B1 100, C1 200, F1 200, G1 100"},
    {"a diagonal pair over empty cells", side_o, "D1", "C1 D2", "", "E3 110, F4 110"},
    {"seven moves, computer O", side_o, "C1 E1 C3 E3", "D1 C2 E2", "",
     "A4 110, B2 110, B3 210, B4 100, D2 420, D3 200, F2 110, F3 210, F4 100, G4 110"},
    {"seven moves, D2 vetoed", side_o, "C1 E1 C3 E3", "D1 C2 E2", "D2",
     "A4 110, B2 110, B3 210, B4 100, D3 200, F2 110, F3 210, F4 100, G4 110"},
    {"nine moves, as the per-move log sees them", side_o, "B1 C1 A3 B3 C3", "A1 A2 B2 C2", "",
     "D1 100, D2 420, D3 400, E1 100, E2 110, E3 100"},
    {"nine moves, under the penalties' vetoes", side_o, "B1 C1 A3 B3 C3", "A1 A2 B2 C2", "D1 D2",
     "D3 400, E1 100, E2 110, E3 100"},
    {"four kinds on one cell", side_o, "C2 C3 E1 D2", "C1 B1 D1 B2 B3", "",
     "A1 310, A5 100, B4 820, B5 110, C4 100, C5 100, E2 100, F2 100"},
    {"after a winning four in a column", side_o, "A1 G1 A2", "D1 D2 D3 D4", "",
     "A3 100, A4 100, D5 420, D6 110"},
};

TEST(WindowPatterns, ScoreEveryEmptyCellOfTwosAndThreesOfOneLetter) {
  for (const ScoreCase& c : kScoreCases) {
    GameState s = board_with(c.x, c.o);
    std::istringstream vetoes{std::string(c.vetoes)};
    // Vetoes are set for the scoring side only, and they must be in place before the call because
    // the scorer skips these cells as it adds.
    for (std::string name; vetoes >> name;) s.veto_mark[c.side] |= cell_bit(cell(name.c_str()));
    SCOPED_TRACE(std::string(c.what) + ", computer " + std::string(name(c.side)) + "\n" + picture(s));
    score_window_patterns(s, c.side);
    EXPECT_EQ(nonzero_scores(s.move_score[c.side]), c.scores);
    EXPECT_EQ(nonzero_scores(s.move_score[opponent(c.side)]), "");
  }
}

TEST(WindowPatterns, AFullBoardScoresNothing) {
  GameState s = board_with("", "");
  // Only the cells are written here, not line_windows; the call below builds the windows first.
  // Every pattern needs a blank, so a full board matches none, whatever fours it may hold.
  for (int k = 0; k < kCells; ++k) testing::put(s.board_cells, k, (k / 2 + k / 6) % 2 ? 'X' : 'O');
  score_window_patterns(s, side_x);
  score_window_patterns(s, side_o);
  EXPECT_EQ(nonzero_scores(s.move_score[side_x]), "");
  EXPECT_EQ(nonzero_scores(s.move_score[side_o]), "");
}

// The scorer reads the line windows as the moves left them; a turn's
// scoring (the windows built first, as a move builds them) follows the board.
TEST(WindowPatterns, AddToTheScoresAsTheyStandAndReadTheWindowsOfTheBoard) {
  GameState s = board_with("G1", "C1 D1");
  s.move_score[side_o][cell("B1")] = 5;
  s.move_score[side_o][cell("E1")] = -300;
  s.move_score[side_o][cell("G6")] = 7;
  // Window 40 is A1 to D1 and really holds "  OO". The false content makes the scorer pay D1 for a
  // three although D1 is filled, which shows that it does not look at the cells.
  s.line_windows[40] = window_code("OOO ");  // stale: the scorer alone takes it as it stands
  PerSide<MoveScoreTable> stale{};
  // The points go into a separate table, so the scores prepared above are untouched for the next
  // step.
  add_window_pattern_points(s, stale);
  EXPECT_EQ(stale[side_o][cell("D1")], WEIGHT_OWN_THREE);
  s.veto_mark[side_o] = cell_bit(cell("F1"));  // a vetoed cell stays out
  score_window_patterns(s, side_o);
  // B1 earns 110 from each of two windows on top of its 5, and E1 goes from -300 to -80. The
  // second call adds the same 220 again, giving 445 and 140.
  EXPECT_EQ(nonzero_scores(s.move_score[side_o]), "A1 110, B1 225, E1 -80, G6 7");
  score_window_patterns(s, side_o);
  EXPECT_EQ(nonzero_scores(s.move_score[side_o]), "A1 220, B1 445, E1 140, G6 7");
  EXPECT_EQ(window_text(s.line_windows[40]), "  OO");
}

TEST(WindowPatterns, TheComputerTurnsPenaltiesKeepTheScorerOffTheCellsBelowAFour) {
  GameState s = board_with("B1 C1 A3 B3 C3", "A1 A2 B2 C2");
  // The penalties must run before the scorer, since they set the vetoes it obeys. In the other
  // order D2 would also collect its 420 and end at -1580 instead of -2000.
  mark_under_wins_horizontal(s, side_o);
  mark_under_wins_diagonal(s, side_o);
  EXPECT_EQ(testing::vetoed_cells(s.veto_mark[side_o]), "D1 D2");
  score_window_patterns(s, side_o);
  EXPECT_EQ(nonzero_scores(s.move_score[side_o]), "D1 -1000, D2 -2000, D3 400, E1 100, E2 110, E3 100");
}

// The per-window form: count each live window's marks and pay its blanks.
MoveScoreTable per_window_scores(const GameState& s, Side side) {
  MoveScoreTable score{};
  for (const LiveWindow& w : kLiveWindows) {
    int own = 0, opponent = 0;
    for (int c : w.cells) {
      own += s.board_cells.mark_at(c) == mark_of(side);
      // The local count named opponent hides the function of that name, hence the qualified call.
      opponent += s.board_cells.mark_at(c) == mark_of(rowstack::opponent(side));
    }
    // Windows with both letters, with fewer than two marks or with four keep weight 0, so the loop
    // below adds nothing for them.
    std::int64_t weight = 0;
    if (opponent == 0 && own == 2) weight = WEIGHT_OWN_TWO;
    if (opponent == 0 && own == 3) weight = WEIGHT_OWN_THREE;
    if (own == 0 && opponent == 2) weight = WEIGHT_OPPONENT_TWO;
    if (own == 0 && opponent == 3) weight = WEIGHT_OPPONENT_THREE;
    for (int c : w.cells) {
      if (s.board_cells.mark_at(c) == Mark::blank && !has_cell(s.veto_mark[side], c)) score[c] += weight;
    }
  }
  return score;
}

// The rule table walked row by row, every row tested.
MoveScoreTable table_walk_scores(GameState s, Side side) {
  // The state is taken by value, so building the windows here leaves the caller's as they were.
  build_line_windows(s);
  MoveScoreTable score{};
  for (const WindowPatternRule& rule : window_pattern_rules(side)) {
    if (!has_cell(s.veto_mark[side], rule.target) &&
        window_text(s.line_windows[rule.window]) == text_of(rule.pattern)) {
      score[rule.target] += rule.weight;
    }
  }
  return score;
}

TEST(WindowPatterns, AgreeWithTheWholeTableThePerWindowCountAndAcrossTheSides) {
  // A fixed seed, used without a library distribution, gives the same boards on every run and
  // platform, so a failure can be repeated.
  std::mt19937 random(20241217);
  for (int board = 0; board < 300; ++board) {
    GameState s = board_with("", "");
    const int marks = static_cast<int>(random() % 30);
    for (int m = 0; m < marks; ++m) {
      const char mark = random() % 2 ? 'X' : 'O';
      // Cells are drawn freely: marks may float above empty cells, and a cell may be drawn twice,
      // which leaves fewer marks than draws.
      testing::put(s.board_cells, static_cast<int>(random() % kCells), mark);
    }
    for (int v = 0; v < 3; ++v) s.veto_mark[side_x] |= cell_bit(static_cast<int>(random() % kCells));
    GameState swapped = s;
    swapped.board_cells = s.board_cells.swapped();
    // The veto has to move to the other side together with the letters, or the two scores could
    // not be equal.
    swapped.veto_mark[side_o] = s.veto_mark[side_x];
    SCOPED_TRACE(picture(s));
    const MoveScoreTable walked = table_walk_scores(s, side_x);
    score_window_patterns(s, side_x);
    ASSERT_EQ(nonzero_scores(s.move_score[side_x]), nonzero_scores(walked));
    score_window_patterns(swapped, side_o);
    ASSERT_EQ(nonzero_scores(s.move_score[side_x]), nonzero_scores(per_window_scores(s, side_x)));
    ASSERT_EQ(nonzero_scores(swapped.move_score[side_o]), nonzero_scores(s.move_score[side_x]));
  }
}

}  // namespace
}  // namespace rowstack
