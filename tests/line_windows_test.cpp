/*
 * Pins down how the four-in-a-row windows of the 7 by 6 board are numbered, filled, updated and
 * searched for a blank. Hand-written cell lists check the numbering first, and the later tests
 * refer to windows by those same numbers. Most board tests go through one helper that sets up a
 * state, puts marks and builds the windows, then compare each window's text. A live window reads
 * as four characters, blanks included, while one that leaves the board reads as an empty string.
 */
#include "board/line_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/move_steps.h"
#include "board/new_game.h"
#include "tests/support/state_text.h"

namespace rowstack {
namespace {

using testing::window_code;
using testing::window_text;

// The column counts from 0 and is turned into a letter, but the row is printed as it stands, so
// column 7 with row 1 gives "H1". Cells beyond the real board can therefore be named too.
std::string names_of(const std::array<WindowCell, 4>& cells) {
  std::string text;
  for (const WindowCell& c : cells) {
    if (!text.empty()) text += ',';
    text += static_cast<char>('A' + c.column);
    text += std::to_string(c.row);
  }
  return text;
}

// Every live window, written out by hand: number and cells in text order.
const std::vector<std::pair<int, std::string>> kExpectedLive = {
    {0, "A1,A2,A3,A4"},   {1, "A2,A3,A4,A5"},   {2, "A3,A4,A5,A6"},   {5, "B1,B2,B3,B4"},
    {6, "B2,B3,B4,B5"},   {7, "B3,B4,B5,B6"},   {10, "C1,C2,C3,C4"},  {11, "C2,C3,C4,C5"},
    {12, "C3,C4,C5,C6"},  {15, "D1,D2,D3,D4"},  {16, "D2,D3,D4,D5"},  {17, "D3,D4,D5,D6"},
    {20, "E1,E2,E3,E4"},  {21, "E2,E3,E4,E5"},  {22, "E3,E4,E5,E6"},  {25, "F1,F2,F3,F4"},
    {26, "F2,F3,F4,F5"},  {27, "F3,F4,F5,F6"},  {30, "G1,G2,G3,G4"},  {31, "G2,G3,G4,G5"},
    {32, "G3,G4,G5,G6"},  {40, "A1,B1,C1,D1"},  {41, "B1,C1,D1,E1"},  {42, "C1,D1,E1,F1"},
    {43, "D1,E1,F1,G1"},  {45, "A2,B2,C2,D2"},  {46, "B2,C2,D2,E2"},  {47, "C2,D2,E2,F2"},
    {48, "D2,E2,F2,G2"},  {50, "A3,B3,C3,D3"},  {51, "B3,C3,D3,E3"},  {52, "C3,D3,E3,F3"},
    {53, "D3,E3,F3,G3"},  {55, "A4,B4,C4,D4"},  {56, "B4,C4,D4,E4"},  {57, "C4,D4,E4,F4"},
    {58, "D4,E4,F4,G4"},  {60, "A5,B5,C5,D5"},  {61, "B5,C5,D5,E5"},  {62, "C5,D5,E5,F5"},
    {63, "D5,E5,F5,G5"},  {65, "A6,B6,C6,D6"},  {66, "B6,C6,D6,E6"},  {67, "C6,D6,E6,F6"},
    {68, "D6,E6,F6,G6"},  {80, "D1,C2,B3,A4"},  {81, "E1,D2,C3,B4"},  {82, "D2,C3,B4,A5"},
    {83, "F1,E2,D3,C4"},  {84, "E2,D3,C4,B5"},  {85, "D3,C4,B5,A6"},  {86, "G1,F2,E3,D4"},
    {87, "F2,E3,D4,C5"},  {88, "E3,D4,C5,B6"},  {91, "G2,F3,E4,D5"},  {92, "F3,E4,D5,C6"},
    {96, "G3,F4,E5,D6"},  {106, "D1,E2,F3,G4"}, {108, "C1,D2,E3,F4"}, {109, "D2,E3,F4,G5"},
    {111, "B1,C2,D3,E4"}, {112, "C2,D3,E4,F5"}, {113, "D3,E4,F5,G6"}, {115, "A1,B2,C3,D4"},
    {116, "B2,C3,D4,E5"}, {117, "C3,D4,E5,F6"}, {120, "A2,B3,C4,D5"}, {121, "B3,C4,D5,E6"},
    {124, "A3,B4,C5,D6"},
};

TEST(LineWindows, LiveWindowTableMatchesTheNumbering) {
  // Stops the test on a mismatch, because the loop indexes both tables with the same k.
  ASSERT_EQ(kLiveWindows.size(), kExpectedLive.size());
  for (std::size_t k = 0; k < kExpectedLive.size(); ++k) {
    const LiveWindow& w = kLiveWindows[k];
    EXPECT_EQ(w.number, kExpectedLive[k].first);
    std::string names;
    // Cells are joined in stored order, not sorted: window 80 must give "D1,C2,B3,A4", since that
    // order fixes which character of the text belongs to which cell.
    for (int cell : w.cells) names += (names.empty() ? "" : ",") + std::string(cell_name(cell));
    EXPECT_EQ(names, kExpectedLive[k].second) << "window " << w.number;
    EXPECT_TRUE(is_live_window(w.number));
  }
}

TEST(LineWindows, DeadWindowsKeepTheirEightByEightCells) {
  // Each of these has at least one cell in column H or in row 7 or 8. Window 89 (D4,C5,B6,A7) is
  // dead through A7 alone.
  const std::vector<std::pair<int, std::string>> dead = {
      {3, "A4,A5,A6,A7"},   {35, "H1,H2,H3,H4"},  {39, "H5,H6,H7,H8"},  {44, "E1,F1,G1,H1"},
      {70, "A7,B7,C7,D7"},  {79, "E8,F8,G8,H8"},  {89, "D4,C5,B6,A7"},  {90, "H1,G2,F3,E4"},
      {95, "H2,G3,F4,E5"},  {104, "H5,G6,F7,E8"}, {105, "E1,F2,G3,H4"}, {107, "E2,F3,G4,H5"},
      {119, "E5,F6,G7,H8"}, {127, "A4,B5,C6,D7"}, {129, "A5,B6,C7,D8"},
  };
  for (const auto& [number, cells] : dead) {
    EXPECT_EQ(names_of(window_cells_8x8(number)), cells) << "window " << number;
    EXPECT_FALSE(is_live_window(number)) << "window " << number;
  }
  // The list above is only a sample, so a count over all slots catches any surplus or missing live
  // number elsewhere.
  int live = 0;
  for (int j = 0; j < kWindowSlots; ++j) live += is_live_window(j);
  EXPECT_EQ(live, kLiveWindowCount);
}

// Marks go straight into the cells with no rule of play applied, so a case may put C6 on an
// otherwise empty column.
GameState board_with(const std::vector<std::pair<std::string, char>>& marks) {
  GameState s;
  reset_game_state(s);
  set_up_board(s);
  for (const auto& [name, mark] : marks) testing::put(s.board_cells, name, mark);
  // Must follow the marks, as the windows are filled from the cells as they stand now.
  build_line_windows(s);
  return s;
}

TEST(LineWindows, EmptyBoardFillsOnlyLiveWindows) {
  const GameState s = board_with({});
  for (int j = 0; j < kWindowSlots; ++j) {
    EXPECT_EQ(window_text(s.line_windows[j]), is_live_window(j) ? "    " : "") << "window " << j;
  }
}

TEST(LineWindows, FirstMoveAtD1ChangesExactlyItsWindows) {
  const GameState s = board_with({{"D1", 'X'}});
  // D1 lies in one vertical, four horizontal and two diagonal windows. Its place in the text is
  // its place in the window: 40 is A1,B1,C1,D1, so the X comes last, while 80 starts at D1, so it
  // comes first.
  const std::vector<std::pair<int, std::string>> changed = {
      {15, "X   "}, {43, "X   "}, {42, " X  "}, {41, "  X "}, {40, "   X"}, {80, "X   "}, {106, "X   "}};
  for (int j = 0; j < kWindowSlots; ++j) {
    std::string expected = is_live_window(j) ? "    " : "";
    for (const auto& [number, text] : changed) {
      if (number == j) expected = text;
    }
    EXPECT_EQ(window_text(s.line_windows[j]), expected) << "window " << j;
  }
}

TEST(LineWindows, FoursShowInTheirWindowsAndOffBoardLinesStayEmpty) {
  struct Case {
    std::vector<std::pair<std::string, char>> marks;
    int window;
    std::string text;
  };
  // In the last two cases three marks stand in a row but the fourth cell, A7 or H1, is off the
  // board, so the text is empty and not "XXX ".
  const std::vector<Case> cases = {
      {{{"A4", 'X'}, {"B3", 'X'}, {"C2", 'X'}, {"D1", 'X'}}, 80, "XXXX"},
      {{{"D1", 'O'}, {"E2", 'O'}, {"F3", 'O'}, {"G4", 'O'}}, 106, "OOOO"},
      {{{"A1", 'O'}, {"A2", 'O'}, {"A3", 'O'}, {"A4", 'O'}}, 0, "OOOO"},
      {{{"C6", 'X'}, {"D6", 'O'}, {"E6", 'X'}, {"F6", 'O'}}, 67, "XOXO"},
      {{{"A4", 'X'}, {"A5", 'X'}, {"A6", 'X'}}, 3, ""},
      {{{"E1", 'X'}, {"F1", 'X'}, {"G1", 'X'}}, 44, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_text(board_with(c.marks).line_windows[c.window]), c.text) << "window " << c.window;
  }
}

// A fresh state has no window built. After each mark of a game the move
// routine's update changes the windows through its cell alone and agrees
// with a whole rebuild; with no window built yet it builds them whole.
TEST(LineWindows, UpdatesAfterEachMarkAgreeWithAWholeRebuild) {
  GameState fresh;
  EXPECT_EQ(window_text(fresh.line_windows[0]), "");
  // Built windows are needed here so that the updates below take the path through the single cell.
  GameState s = board_with({{"A1", 'X'}});
  const std::pair<const char*, Mark> moves[] = {
      {"B1", Mark::o}, {"C1", Mark::x}, {"B2", Mark::o}, {"C2", Mark::x}, {"C3", Mark::o},
      {"D1", Mark::x}, {"D2", Mark::o}, {"D3", Mark::x}, {"D4", Mark::o}, {"G1", Mark::x}};
  for (const auto& [name, mark] : moves) {
    ASSERT_TRUE(place_mark(s, testing::cell(name), mark));
    update_line_windows(s, testing::cell(name));
    // The rebuild works on a copy; rebuilding s itself would repair a wrong update and hide errors
    // that build up over the moves.
    GameState rebuilt = s;
    build_line_windows(rebuilt);
    EXPECT_EQ(s.line_windows, rebuilt.line_windows) << "after " << name;
  }
  // Fixed texts guard against the update and the rebuild agreeing on the same wrong result. Window
  // 115 is A1,B2,C3,D4, which hold X, O, O, O by now.
  EXPECT_EQ(window_text(s.line_windows[40]), "XOXX");
  EXPECT_EQ(window_text(s.line_windows[5]), "OO  ");
  EXPECT_EQ(window_text(s.line_windows[115]), "XOOO");
  EXPECT_EQ(window_text(s.line_windows[3]), "");

  // Set up but never built, so one update at B1 has to fill every live window, including those
  // that do not pass through B1.
  GameState top;
  reset_game_state(top);
  set_up_board(top);
  ASSERT_TRUE(place_mark(top, testing::cell("B1"), Mark::o));
  update_line_windows(top, testing::cell("B1"));
  for (int j = 0; j < kWindowSlots; ++j) {
    EXPECT_EQ(window_text(top.line_windows[j]), !is_live_window(j) ? ""
                                                : j == 5         ? "O   "
                                                : j == 40        ? " O  "
                                                : j == 41        ? "O   "
                                                : j == 111       ? "O   "
                                                                 : "    ")
        << "window " << j;
  }
}

// The result is the blank's place in the window, 0 to 3, or -1 when the four are not exactly three
// of the side's letter and one blank.
TEST(LineWindows, LoneBlankFindsThreeOfALetterAndOneBlankOnly) {
  const std::pair<const char*, int> cases[] = {
      {"XXX ", 3},  {" XXX", 0},  {"X XX", 1}, {"XX X", 2},  // each place of the blank
      {"XXXX", -1}, {"XX  ", -1}, {"    ", -1},             // no blank, two blanks
      {"XXXO", -1}, {"OXX ", -1}, {"OOO ", -1},             // the other letter
  };
  for (const auto& [four, blank] : cases) {
    EXPECT_EQ(lone_blank(window_code(four), side_x), blank) << '"' << four << '"';
  }
  EXPECT_EQ(lone_blank(window_code("O OO"), side_o), 1);
  // A window not built holds no marks at all.
  EXPECT_EQ(lone_blank(kNoWindow, side_x), -1);
  EXPECT_EQ(lone_blank(kNoWindow, side_o), -1);
}

}  // namespace
}  // namespace rowstack
