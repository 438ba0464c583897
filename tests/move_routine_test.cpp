/*
 * Checks what one move does to a game: marks, counters, histories, win and full-board flags,
 * playable cells and the drawn screen. The fixture tests feed named moves through
 * apply_move_with_log, passing recording_log, which copies part of the state into the shared
 * log_view. Comparing that copy with the game afterwards shows which steps run before the log and
 * which after. SetUp clears both log_view and the game, so tests that play several games call it
 * again between them. The last two tests skip the fixture and drive the board steps directly on a
 * bare GameState.
 */
#include "game/move_routine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/board_geometry.h"
#include "board/line_windows.h"
#include "board/new_game.h"
#include "game/board_display.h"
#include "support/state_text.h"
#include "support/test_platform.h"

namespace rowstack {
namespace {

using testing::cell;
using testing::mark_named;
using testing::TestGame;
using testing::text;
using testing::window_text;

// Cuts at whitespace, so long games can be written as adjoining literals as long as a space stands
// at the join. An empty text gives no moves.
std::vector<std::string> split(const std::string& moves) {
  std::istringstream in(moves);
  std::vector<std::string> out;
  for (std::string m; in >> m;) out.push_back(m);
  return out;
}

// What the per-move log saw when it was called.
struct LogView {
  int calls = 0;
  std::string playable_above_last;  // the cell above the last move: " " open, "#" not yet
  std::int16_t board_full = -1;
  std::int16_t moved_flag = -1;  // computer_x_moved + human_o_moved
  std::int16_t won = -1;         // both sides' won flags
  Board board_string;
};
// Outlives a single call and a single test, so counts and copies add up until SetUp or a test
// resets it.
LogView log_view;

void recording_log(Game& g) {
  ++log_view.calls;
  const Cell last = g.chosen_move;
  // Cell indexes run up a column, so last + 1 is the cell above. From the top row it would be the
  // foot of the next column (A6 is 5, B1 is 6), hence the row check, and "-" stands for a top-row
  // move or no cell at all.
  log_view.playable_above_last =
      last != kNoCell && row_of(last) < kRows ? (has_cell(g.playable_marks, last + 1) ? " " : "#") : "-";
  log_view.board_full = g.board_full;
  log_view.moved_flag = static_cast<std::int16_t>(g.computer_x_moved + g.human_o_moved);
  log_view.won = static_cast<std::int16_t>(g.won[side_x] + g.won[side_o]);
  log_view.board_string = g.board_string;
}

class MoveRoutine : public ::testing::Test {
 protected:
  void SetUp() override {
    log_view = {};
    reset_game_state(game);
    set_up_board(game);
    // With type 1 an X move raises computer_x_moved and an O move human_o_moved, the two flags
    // that recording_log adds up. A test wanting another type has to set it after SetUp.
    game.game_type = 1;
  }
  // A move named as typed: a text that names no cell leaves no cell chosen.
  void move(const std::string& name, char side) {
    game.chosen_move = cell_named(name);
    game.move_side = mark_named(side);
    apply_move_with_log(game, recording_log);
  }
  // Alternating moves, X first unless told otherwise.
  void play(const std::string& moves, char first = 'X') {
    char side = first;
    for (const std::string& m : split(moves)) {
      move(m, side);
      side = side == 'X' ? 'O' : 'X';
    }
  }
  // Takes a fresh snapshot at each call. Rows count from 1, while offsets into the returned text
  // count from 0.
  std::string screen_row(int row) { return game.console().snapshot().row_text(row); }

  TestGame t;
  // Bound to a member of t, so it has to be declared after t.
  Game& game = t.game;
};

// D1 is cell 18: three full columns of six cells come before it, which gives the 18 blanks ahead
// of the mark and the 23 after it.
TEST_F(MoveRoutine, FirstMoveFillsEveryRecord) {
  move("D1", 'X');
  const std::string board = std::string(18, ' ') + "X" + std::string(23, ' ');
  const std::string swapped = std::string(18, ' ') + "O" + std::string(23, ' ');
  EXPECT_EQ(game.board_cells.mark_at(18), Mark::x);
  EXPECT_EQ(game.move_count, 1);
  EXPECT_EQ(game.move_number_text, 1);
  EXPECT_EQ(game.cell_move_numbers[18], 1);
  EXPECT_EQ(game.cell_move_numbers[19], 0);
  EXPECT_EQ(cell_name(game.last_move_cell), "D1");
  EXPECT_EQ(game.last_move_side, Mark::x);
  EXPECT_EQ(game.next_first_mover, Mark::o);
  EXPECT_EQ(game.opponent_side, Mark::o);
  EXPECT_EQ(text(game.board_string), board);
  EXPECT_EQ(text(game.board_string_swapped), swapped);
  // The two histories are offset by one: board_history[k + 1] holds the position after move k,
  // with the empty board in entry 1, while board_history_swapped[k] and move_history[k] belong to
  // move k itself.
  EXPECT_EQ(text(game.board_history[1]), std::string(42, ' '));
  EXPECT_EQ(text(game.board_history[2]), board);
  EXPECT_EQ(text(game.board_history[3]), std::string(42, ' '));  // not written yet: still the reset's
  EXPECT_EQ(text(game.board_history_swapped[1]), swapped);
  EXPECT_EQ(cell_name(game.move_history[1]), "D1");
  EXPECT_EQ(game.move_history[2], kNoCell);
  EXPECT_TRUE(has_cell(game.playable_marks, 19));
  EXPECT_FALSE(has_cell(game.playable_marks, 20));
  EXPECT_EQ(window_text(game.line_windows[15]), "X   ");
  EXPECT_EQ(window_text(game.line_windows[3]), "");
  EXPECT_EQ(log_view.calls, 1);
  EXPECT_EQ(game.computer_x_moved, 1);
  EXPECT_EQ(game.human_o_moved, 0);
  EXPECT_EQ(game.won[side_x] + game.won[side_o] + game.board_full, 0);
}

// Board row r is drawn on screen row 21 - 3r, so row 6 lands on 3 and row 1 on 18. Each column
// takes nine characters from offset 10: D starts at 10 + 3 * 9 = 37, and its mark and move number
// at 41.
TEST_F(MoveRoutine, BoardDisplayShowsMarksAndMoveNumbers) {
  play("D1 D2 A1");
  EXPECT_EQ(screen_row(1), std::string(80, ' '));
  EXPECT_EQ(screen_row(3),
            "          A6=      B6=      C6=      D6=      E6=      F6=      G6=    " + std::string(9, ' '));
  EXPECT_EQ(screen_row(15).substr(0, 71),
            "          A2=      B2=      C2=      D2= O02  E2=      F2=      G2=    ");
  EXPECT_EQ(screen_row(18).substr(0, 71),
            "          A1= X03  B1=      C1=      D1= X01  E1=      F1=      G1=    ");
  EXPECT_EQ(screen_row(18).substr(41, 3), "X01");
  for (int row : {1, 2, 4, 5, 16, 17, 19, 20}) EXPECT_EQ(screen_row(row), std::string(80, ' ')) << row;
  const auto screen = game.console().snapshot();
  EXPECT_EQ(screen.cursor_row(), 21);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(MoveRoutine, RedrawOnlyChangesNothingButTheScreen) {
  play("D1 D2");
  // Wiping the screen first means that the D2 entry checked at the end can only come from the
  // redraw.
  game.console().clear_screen();
  game.console().print_statement({"junk"});
  const Board before_string = game.board_string;
  const auto before_windows = game.line_windows;
  const auto before_marks = game.playable_marks;
  game.chosen_move = cell("E1");
  // A side of Mark::none asks for a redraw only, so the chosen E1 must stay blank.
  game.move_side = Mark::none;
  game.computer_x_moved = game.human_o_moved = 0;
  apply_move_with_log(game, recording_log);
  // Both calls come from the two moves played before; the redraw does not reach the log.
  EXPECT_EQ(log_view.calls, 2);
  EXPECT_EQ(game.move_count, 2);
  EXPECT_EQ(game.board_cells.mark_at(24), Mark::blank);
  EXPECT_EQ(game.board_string, before_string);
  EXPECT_EQ(game.board_history[4], Board{});  // not written: still the reset's
  EXPECT_EQ(game.move_history[3], kNoCell);
  EXPECT_EQ(game.line_windows, before_windows);
  EXPECT_EQ(game.playable_marks, before_marks);
  EXPECT_EQ(cell_name(game.last_move_cell), "D2");
  EXPECT_EQ(game.computer_x_moved + game.human_o_moved, 0);
  EXPECT_EQ(screen_row(15).substr(37, 7), "D2= O02");
}

TEST_F(MoveRoutine, HistoriesFollowEveryMove) {
  const auto moves = split("D1 D2 C1 E1 C2 B1 C3 C4 A1 F1");
  play("D1 D2 C1 E1 C2 B1 C3 C4 A1 F1");
  std::string board(42, ' ');
  char side = 'X';
  for (int k = 1; k <= 10; ++k) {
    board[cell(moves[k - 1])] = side;
    EXPECT_EQ(text(game.board_history[k + 1]), board) << k;
    EXPECT_EQ(text(game.board_history_swapped[k]), colour_swap(board)) << k;
    EXPECT_EQ(cell_name(game.move_history[k]), moves[k - 1]) << k;
    side = side == 'X' ? 'O' : 'X';
  }
  EXPECT_EQ(game.move_number_text, 10);
  EXPECT_EQ(game.cell_move_numbers[cell("F1")], 10);
  EXPECT_EQ(game.cell_move_numbers[cell("A1")], 9);
  EXPECT_EQ(game.board_history[12], Board{});  // not written: still the reset's
  // The tenth move is O's, so a value set anew at every move would now be X. It is still O, as X's
  // first move left it.
  EXPECT_EQ(game.next_first_mover, Mark::o);
}

TEST_F(MoveRoutine, NextFirstMoverIsSetOnMoveOneOnly) {
  play("D1 D2 E1", 'O');
  EXPECT_EQ(game.next_first_mover, Mark::x);
  // The reset keeps next_first_mover, which carries the choice of starter over into the next game.
  reset_game_state(game);
  set_up_board(game);
  EXPECT_EQ(game.next_first_mover, Mark::x);
  game.next_first_mover = Mark::blank;  // no side: set anew on move one
  play("D1 D2 E1", 'X');
  EXPECT_EQ(game.next_first_mover, Mark::o);
}

TEST_F(MoveRoutine, MovedFlagFollowsGameTypeAndSide) {
  struct Case {
    std::int16_t game_type;
    char side;
    std::int16_t GameState::*flag;  // nullptr: none raised
  };
  const std::vector<Case> cases = {
      {1, 'X', &GameState::computer_x_moved},
      {1, 'O', &GameState::human_o_moved},
      {2, 'X', &GameState::computer_x_moved},
      {2, 'O', &GameState::computer_o_moved},
      {3, 'X', &GameState::computer_x_moved},
      {3, 'O', &GameState::random_o_moved},
      {4, 'X', &GameState::human_x_moved},
      {4, 'O', &GameState::human_o_moved},
      {0, 'X', nullptr},
      {5, 'O', nullptr},
  };
  // Every flag is checked for every case, so raising a second one fails as well. A nullptr case
  // equals none of these, so all five are then expected to be 0.
  const std::vector<std::int16_t GameState::*> flags = {
      &GameState::human_x_moved, &GameState::human_o_moved, &GameState::computer_x_moved,
      &GameState::computer_o_moved, &GameState::random_o_moved};
  for (const Case& c : cases) {
    SetUp();
    game.game_type = c.game_type;
    move("C1", c.side);
    for (auto flag : flags) {
      EXPECT_EQ(game.*flag, flag == c.flag ? 1 : 0) << c.game_type << c.side;
    }
  }
}

TEST_F(MoveRoutine, FourInARowSetsTheWinnersFlag) {
  struct Case {
    std::string moves;
    char first;
    std::int16_t x_won, o_won;
  };
  // Some moves only pass the turn. In the second case X gathers D1, C2, B3 and A4 while O's G1
  // stays clear of that line; the last case is its mirror image, with O moving first.
  const std::vector<Case> cases = {
      {"B1 A1 B2 A2 C1 A3 D1 A4", 'X', 0, 1},           // vertical, window 0
      {"D1 C1 C2 B1 B2 A1 B3 A2 A3 G1 A4", 'X', 1, 0},  // up-left diagonal D1-A4
      {"A1 A2 B1 B2 C1 C2 D1", 'X', 1, 0},              // horizontal
      {"D1 E1 E2 F1 F2 G1 F3 G2 G3 A1 G4", 'O', 0, 1},  // up-right diagonal D1-G4
  };
  for (const Case& c : cases) {
    SetUp();
    play(c.moves, c.first);
    EXPECT_EQ(game.won[side_x], c.x_won) << c.moves;
    EXPECT_EQ(game.won[side_o], c.o_won) << c.moves;
  }
}

TEST_F(MoveRoutine, TheFortySecondMoveFillsTheBoardAndMayStillWin) {
  // Forty-one moves starting with X leave C6 as the one open cell and O to move. Neither side has
  // four in a row, even after C6 is filled.
  play(
      "D1 E1 B1 E2 F1 B2 F2 D2 A1 D3 E3 F3 E4 F4 B3 F5 F6 A2 G1 B4 A3 C1 E5 A4 A5 A6 B5 E6 C2 "
      "B6 G2 D4 C3 G3 G4 G5 C4 G6 D5 C5 D6");
  EXPECT_EQ(game.move_count, 41);
  EXPECT_EQ(game.board_full, 0);
  move("C6", 'O');
  EXPECT_EQ(game.board_full, 1);
  EXPECT_EQ(game.won[side_x] + game.won[side_o], 0);
  EXPECT_EQ(game.move_number_text, 42);
  // Move 42 is recorded in entry 43, so board_history needs one entry more than there are moves.
  EXPECT_EQ(game.board_history[43], game.board_string);

  SetUp();
  // Here O already holds D6, E6 and F6, so G6 completes a row of four and fills the last cell in
  // the same move.
  play(
      "B1 D1 B2 D2 C1 F1 D3 A1 G1 F2 D4 B3 D5 F3 F4 A2 E1 D6 F5 G2 E2 G3 C2 B4 A3 B5 E3 E4 A4 "
      "C3 C4 E5 B6 F6 G4 E6 A5 A6 G5 C5 C6");
  EXPECT_EQ(game.won[side_x] + game.won[side_o] + game.board_full, 0);
  move("G6", 'O');
  EXPECT_EQ(game.won[side_o], 1);
  EXPECT_EQ(game.board_full, 1);
}

TEST_F(MoveRoutine, LogComesAfterTheCellsOpenAndBeforeFullBoardAndFlag) {
  play(
      "B1 D1 B2 D2 C1 F1 D3 A1 G1 F2 D4 B3 D5 F3 F4 A2 E1 D6 F5 G2 E2 G3 C2 B4 A3 B5 E3 E4 A4 "
      "C3 C4 E5 B6 F6 G4 E6 A5 A6 G5 C5");
  log_view = {};
  // Cleared after the forty moves of the setup, so that a 0 seen by the log and a 1 afterwards can
  // only be the work of C6.
  game.computer_x_moved = game.human_o_moved = 0;
  move("C6", 'X');
  EXPECT_EQ(log_view.calls, 1);
  EXPECT_EQ(log_view.board_full, 0);
  EXPECT_EQ(log_view.moved_flag, 0);
  EXPECT_EQ(game.computer_x_moved, 1);
  EXPECT_EQ(log_view.board_string, game.board_string);
  move("G6", 'O');
  EXPECT_EQ(log_view.won, 1);         // the four is found before the log
  EXPECT_EQ(log_view.board_full, 0);  // the full board only after it
  EXPECT_EQ(game.board_full, 1);
  SetUp();
  move("E1", 'X');
  EXPECT_EQ(log_view.playable_above_last, " ");
}

TEST_F(MoveRoutine, ANameThatFillsNoCellIsStillCountedAndHandedOn) {
  play("D1");
  game.computer_x_moved = game.human_o_moved = 0;
  // The cell keeps X and its move number 1, yet the move counts as the second, goes into
  // move_history and raises O's flag. The position recorded for it repeats the one before.
  move("D1", 'O');  // already filled
  EXPECT_EQ(game.board_cells.mark_at(18), Mark::x);
  EXPECT_EQ(game.move_count, 2);
  EXPECT_EQ(game.cell_move_numbers[18], 1);
  EXPECT_EQ(cell_name(game.move_history[2]), "D1");
  EXPECT_EQ(game.board_history[3], game.board_history[2]);
  EXPECT_EQ(game.human_o_moved, 1);
  move("d1", 'X');  // lower case names no cell
  EXPECT_EQ(game.move_count, 3);
  EXPECT_EQ(game.move_history[3], kNoCell);
  // Entry 2 is the position after move 1, so neither of the two later moves has changed the board.
  EXPECT_EQ(game.board_string, game.board_history[2]);
}

// A move count outside the histories' 1..42 records into the entries of move
// 1 rather than outside the tables.
TEST(MoveRoutineBoard, ACountOutsideTheHistoriesRecordsAsMoveOne) {
  struct Case {
    std::int64_t count;
    int entry;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{42, 42}, Case{43, 1}, Case{-1, 1}}) {
    GameState s;
    // No reset runs on this bare state, so the entries are filled by hand to tell an untouched one
    // from a recorded cell.
    s.move_history.fill(kNoCell);
    s.move_side = Mark::x;
    s.board_cells.x = cell_bit(cell("D1"));
    s.chosen_move = cell("D1");
    s.move_count = c.count;
    record_position(s);
    for (int k = 1; k <= 42; ++k) {
      EXPECT_EQ(s.move_history[k], k == c.entry ? cell("D1") : kNoCell) << c.count << " entry " << k;
      EXPECT_EQ(s.board_history[k + 1], k == c.entry ? s.board_string : Board{}) << c.count << " entry " << k;
    }
  }
}

// Distinct positions after n moves, play stopping at a win, explored with the
// move routine's own board steps (published as OEIS A212693).
TEST(MoveRoutineBoard, DistinctPositionsMatchThePublishedCounts) {
  // Indexed by the number of moves played. Two moves give 7 * 7 = 49 positions, but the 343
  // sequences of three moves reach only 238, since different orders can end in the same position.
  const std::vector<std::size_t> expected = {1, 7, 49, 238, 1120, 4263, 16422, 54859, 184275};
  std::unordered_set<std::string> level = {std::string(42, ' ')};
  GameState s;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    ASSERT_EQ(level.size(), expected[n]) << "after " << n << " moves";
    if (n + 1 == expected.size()) break;
    const Mark side = n % 2 == 0 ? Mark::x : Mark::o;
    std::unordered_set<std::string> next;
    for (const std::string& board : level) {
      set_up_board(s);
      // One state serves all the boards, and a flag left standing from a won board would make the
      // following ones be skipped.
      s.won = {};
      // Only the marks are loaded from the text. Playable cells and line windows are then derived
      // from them, before the win test and the search for moves.
      s.board_cells = testing::board_of(board);
      open_cells_above(s);
      build_line_windows(s);
      test_four_in_a_row(s);
      // A won position still counts in its own level; it just adds nothing to the next.
      if (s.won[side_x] || s.won[side_o]) continue;  // no play on from a won position
      for (int c = 0; c < kCells; ++c) {
        if (!playable(s, c)) continue;
        place_mark(s, static_cast<Cell>(c), side);
        next.insert(text(s.board_cells));
        // Takes the mark back so that the next column starts from the same parent board.
        // open_cells_above is not called in between, so the cell above the trial mark is not
        // opened.
        testing::put(s.board_cells, c, ' ');
      }
    }
    level = std::move(next);
  }
}

}  // namespace
}  // namespace rowstack
