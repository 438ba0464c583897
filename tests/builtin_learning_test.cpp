#include "builtin/builtin_learning.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "board/board_geometry.h"
#include "board/new_game.h"
#include "board/packed_board.h"
#include "builtin/builtin_table.h"
#include "tests/support/state_text.h"

namespace rowstack {
namespace {

RecordedGame moves(std::string_view text) { return parse_recorded_games(text).at(0); }

const RecordedGame kGame1 = moves(
    "F1 B1 D1 E1 E2 E3 C1 E4 E5 C2 C3 C4 B2 A1 E6 C5 F2 F3 C6 F4 F5 F6 B3 B4 B5 B6 A2 A3 A4 G1 "
    "G2 D2 D3 D4");
const RecordedGame kGame85 = moves("F1 B1 E1 D1 C1 C2 C3 D2 D3 E2 F2 B2");
const RecordedGame kGame147 = moves(
    "E1 B1 D1 F1 C1 D2 E2 E3 D3 F2 F3 D4 G1 F4 E4 D5 F5 C2 B2 E5 C3 D6 B3 B4 B5 C4 C5 E6 C6 F6 "
    "B6 A1 A2 A3 A4 A5 A6 G2 G3 G4 G5 G6");
const RecordedGame kGame155 = moves(
    "D1 G1 D2 D3 C1 E1 A1 B1 C2 E2 E3 B2 B3 F1 D4 F2 D5 A2 D6 E4 E5 E6 B4 B5 B6 G2 G3 G4 G5 G6 "
    "A3 A4 A5 C3 C4 C5 C6 A6 F3 F4 F5");

struct Row {
  int position;  // counted from 1 within the game's expansion
  const char* pattern;
  const char* cell;
  int signed_weight;
};

void expect_rows(const std::vector<BuiltInLearningEntry>& entries, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    const BuiltInLearningEntry& e = entries.at(row.position - 1);
    EXPECT_EQ(e.pattern, row.pattern) << "row " << row.position;
    EXPECT_EQ(cell_name(e.cell), row.cell) << "row " << row.position;
    EXPECT_EQ(e.signed_weight(), row.signed_weight) << "row " << row.position;
  }
}

TEST(BuiltinExpansion, FirstGameOpensTurnsAndClosesItsRunsInSideXView) {
  const auto entries = expand_recorded_game(kGame1);
  ASSERT_EQ(entries.size(), 98u);
  expect_rows(entries, {
                           {1, "XOXO  XOOXOXOXOXXOOXO   XOXXOOOOXXOXXO    ", "D4", 49},
                           {2, "XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ", "D4", 48},
                           {3, "OXOX  OXXOXOXOXOOXXO    OXOOXXXXOOXOOX    ", "D4", 47},
                           {4, "XOXO  XOOXOXOXOXXOO     XOXXOOOOXXOXXO    ", "D2", 46},
                           {5, "XOXO  XOOXOXOXOXXOO     XOXXOOOOXXOXX     ", "D2", 45},
                           {6, "OXOX  OXXOXOXOXOOXX     OXOOXXXXOOXOO     ", "D2", 44},
                           {46, "      X           O           O           ", "E1", 4},
                           {47, "      X                       O           ", "E1", 3},
                           {48, "      O                       X           ", "E1", 2},
                           {49, "                              O           ", "B1", 1},
                           {50, "XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ", "D3", -49},
                           {51, "OXOX  OXXOXOXOXOOXXO    OXOOXXXXOOXOOX    ", "D3", -48},
                           {52, "OXOX  OXXOXOXOXOOXX     OXOOXXXXOOXOOX    ", "D3", -47},
                           {53, "XOXO  XOOXOXOXOXXOO     XOXXOOOOXXOXX     ", "G2", -46},
                           {95, "      X                       O           ", "D1", -4},
                           {96, "      O                       X           ", "D1", -3},
                           {97, "                              X           ", "D1", -2},
                           {98, "                                          ", "F1", -1},
                       });
}

TEST(BuiltinExpansion, ShortestGameInSideOViewIsTheColourSwap) {
  auto entries = expand_recorded_game(kGame85);
  ASSERT_EQ(entries.size(), 32u);
  for (auto& e : entries) {
    e.pattern = colour_swap(e.pattern);
  }
  expect_rows(entries, {
                           {1, "      O     XOX   OOX   XO    XX          ", "B2", 16},
                           {3, "      X     OXO   XXO   OX    O           ", "B2", 14},
                           {11, "      O           O     X     X           ", "C2", 6},
                           {16, "                              X           ", "B1", 1},
                           {17, "      O     XOX   OOX   XO    X           ", "F2", -16},
                           {19, "      X     OXO   XXO   O     O           ", "F2", -14},
                           {22, "      X     OXO   X     O     O           ", "D3", -11},
                           {25, "      X     O     X     O     O           ", "C3", -8},
                           {31, "                              O           ", "E1", -2},
                           {32, "                                          ", "F1", -1},
                       });
  int adds = 0;
  for (const auto& e : entries) {
    adds += e.op == EntryOperator::add;
  }
  EXPECT_EQ(adds, 16);
}

TEST(BuiltinExpansion, FullBoardGameHasOnlyItsLosersRun) {
  const auto entries = expand_recorded_game(kGame147);
  ASSERT_EQ(entries.size(), 61u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    EXPECT_EQ(e.op, EntryOperator::subtract);
    EXPECT_EQ(e.weight, 61 - static_cast<int>(i));
    // The winner moved second: none of its cells is named, and no board holds
    // the 42nd move.
    for (int k = 2; k <= 42; k += 2) {
      EXPECT_NE(cell_name(e.cell), kGame147[k - 1]);
    }
    EXPECT_EQ(e.pattern[*cell_index_of("G6")], ' ');
  }
  EXPECT_EQ(entries.front().pattern, "XOXOXOXOOXOOOXOXOOOXOXXXOOXOXXXXOXOXOXOX  ");
  EXPECT_EQ(cell_name(entries.front().cell), "G5");
  EXPECT_EQ(entries.back().pattern, std::string(42, ' '));
  EXPECT_EQ(cell_name(entries.back().cell), "E1");
}

TEST(BuiltinExpansion, CellAboveTheOpponentsLastMoveIsNamedOnTheEarlierBoard) {
  // Game 85, move 6 (C2) went on top of move 5 (C1): its second and third
  // boards lack C1, so C2 is named while the cell below it is empty.
  const auto entries = expand_recorded_game(kGame85);
  for (int position : {11, 12}) {
    const auto& e = entries[position - 1];
    EXPECT_EQ(cell_name(e.cell), "C2");
    EXPECT_EQ(e.pattern[*cell_index_of("C1")], ' ');
  }
}

TEST(RecordedGameValidity, FaultsAreFound) {
  const struct {
    const char* moves;
    bool valid;
  } cases[] = {
      {"D1 A1 D2 A2 D3 A3 D4", true},      // vertical four, first mover
      {"A1 D1 A2 D2 A3 D3 B1 D4", true},   // second mover wins
      {"D1 A1 D2 A2 D3 A3 D4 A4", false},  // play goes on after a four
      {"D1 A1 D2 A2 D3 A3 B1", false},     // last move completes nothing
      {"D1 A1 D3 A2 D2 A3 D4", false},     // D3 above an empty D2
      {"D1 D1 D2 A2 D3 A3 D4", false},     // a cell named twice
      {"D1 a1 D2 A2 D3 A3 D4", false},     // not a cell name
      {"D1 A1 D2", false},                 // too short to win
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recorded_game_fault(moves(c.moves)).empty(), c.valid) << c.moves;
  }
  EXPECT_EQ(recorded_game_fault(kGame147), "");
  EXPECT_EQ(recorded_game_fault(kGame155), "");
}

TEST(RecordedGames, EveryShippedGameIsValid) {
  ASSERT_FALSE(recorded_games().empty());
  for (std::size_t i = 0; i < recorded_games().size(); ++i) {
    EXPECT_EQ(recorded_game_fault(recorded_games()[i]), "") << "game " << i + 1;
  }
  EXPECT_EQ(recorded_set_fault(recorded_games()), "");
  // A set names its first game that is not valid, counted from 1.
  EXPECT_EQ(recorded_set_fault({moves("D1 A1 D2 A2 D3 A3 D4"), moves("D1 D1 D2"), moves("A1")}),
            "game 2 has 3 moves");
  EXPECT_EQ(recorded_set_fault({}), "");
}

GameState game_with_board(std::string_view board) {
  GameState s;
  reset_game_state(s);
  s.board_string = testing::board_of(board);
  return s;
}

TEST(BuiltinScorer, AddsTheNetChangeOfTheBoardToItsSideAndKeepsEarlierScores) {
  // The position before the last move of game 1 carries its two runs' first
  // entries: D4 +48 and D3 -49.
  GameState s = game_with_board("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ");
  s.move_score[side_x][*cell_index_of("D4")] = 100;
  score_builtin_learning(s, side_x, s.move_score[side_x]);
  MoveScoreTable expected{};
  expected[*cell_index_of("D4")] = 148;
  expected[*cell_index_of("D3")] = -49;
  EXPECT_EQ(s.move_score[side_x], expected);
  EXPECT_EQ(s.move_score[side_o], MoveScoreTable{});
  score_builtin_learning(s, side_x, s.move_score[side_x]);
  EXPECT_EQ(s.move_score[side_x][*cell_index_of("D3")], -98);
}

TEST(BuiltinScorer, SideOSeesTheSwappedTableNotTheSwappedBoard) {
  const std::string board = "XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO    ";
  GameState on_swap = game_with_board(colour_swap(board));
  score_builtin_learning(on_swap, side_o, on_swap.move_score[side_o]);
  EXPECT_EQ(on_swap.move_score[side_o][*cell_index_of("D4")], 48);
  EXPECT_EQ(on_swap.move_score[side_o][*cell_index_of("D3")], -49);
  EXPECT_EQ(on_swap.move_score[side_x], MoveScoreTable{});
  // The same board text gives side O the changes of the swapped entries.
  GameState same = game_with_board(board);
  score_builtin_learning(same, side_o, same.move_score[side_o]);
  EXPECT_EQ(same.move_score[side_o][*cell_index_of("D4")], 47);
  EXPECT_EQ(same.move_score[side_o][*cell_index_of("D3")], -48);
  EXPECT_EQ(testing::text(same.board_string), board);
}

// The key's two ways of comparing bytes, on boards of marks and of bytes
// that only look like them (NUL, high bits, lower case).
TEST(BuiltinTable, BoardKeyIsTheSameByWordsAndBySixteenBytes) {
  const char bytes[] = {
      ' ', 'X', 'O', ' ', 'X', 'O', '\0', 'x', static_cast<char>(0xA0), static_cast<char>(0xD8)};
  std::mt19937 rng(14);
  for (int trial = 0; trial < 2000; ++trial) {
    std::string board(42, ' ');
    const std::size_t kinds = trial % 2 == 0 ? 3 : sizeof bytes;
    for (char& c : board) c = bytes[rng() % kinds];
    for (char mark : {'X', 'O', ' '}) {
      ASSERT_EQ(packed_board_detail::cells_equal(board, mark),
                packed_board_detail::cells_equal_by_words(board, mark))
          << '"' << board << "\" " << mark;
    }
  }
}

TEST(BuiltinScorer, BoardsNoEntryNamesChangeNothing) {
  // A board of the game that no entry names.
  GameState s = game_with_board("X     X                                   ");
  score_builtin_learning(s, side_x, s.move_score[side_x]);
  score_builtin_learning(s, side_o, s.move_score[side_o]);
  EXPECT_EQ(s.move_score[side_x], MoveScoreTable{});
  EXPECT_EQ(s.move_score[side_o], MoveScoreTable{});
  // Texts that are no board of the game, which the text form of the table
  // still reads: none has a change for either side.
  for (const std::string& board : {std::string("xoxo  xooxoxoxoxxoox    xoxxooooxxoxxo    "),
                                   std::string("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO   "), std::string(),
                                   // A named board with one blank turned into another byte: a NUL, and
                                   // a blank or an X with the high bit set.
                                   std::string("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO   \0", 42),
                                   std::string("XOXO  XOOXOXOXOXXOOX \xa0  XOXXOOOOXXOXXO    "),
                                   std::string("XOXO  XOOXOXOXOXXOOX    XOXXOOOOXXOXXO\xd8   ")}) {
    EXPECT_TRUE(builtin_changes(board, false).empty()) << '"' << board << '"';
    EXPECT_TRUE(builtin_changes(board, true).empty()) << '"' << board << '"';
  }
}

// The shipped set: the given games at their set numbers and so at their table
// positions, and the boards that tell whether the expansion counts right.
TEST(BuiltinTable, GivenGamesStandAtTheirTablePositions) {
  const auto& table = builtin_learning_table_x();
  ASSERT_EQ(recorded_games().size(), 455u);
  ASSERT_EQ(table.size(), 43384u);
  const struct {
    int game;
    const RecordedGame* moves;
    std::size_t first_position;
  } cases[] = {
      {1, &kGame1, 1},         {85, &kGame85, 8092},    {147, &kGame147, 14033}, {155, &kGame155, 14807},
      {234, &kGame155, 22675}, {260, &kGame155, 25174}, {353, &kGame155, 33727},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recorded_games()[c.game - 1], *c.moves) << "game " << c.game;
    const auto entries = expand_recorded_game(*c.moves);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ASSERT_EQ(table[c.first_position - 1 + i], entries[i]) << "game " << c.game << " entry " << i;
    }
  }
  const auto game9 = expand_recorded_game(recorded_games()[8]);
  for (std::size_t start : {770u, 927u, 40608u}) {
    EXPECT_EQ(table[start - 1], game9.front());
    EXPECT_EQ(table[start - 1 + 46], game9.back());
  }
}

TEST(BuiltinTable, SideOTableIsSideXTableWithEveryPatternSwapped) {
  const auto& x = builtin_learning_table_x();
  const auto& o = builtin_learning_table_o();
  ASSERT_EQ(o.size(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    BuiltInLearningEntry swapped = x[i];
    swapped.pattern = colour_swap(swapped.pattern);
    ASSERT_EQ(o[i], swapped) << "row " << i + 1;
  }
  EXPECT_EQ(o[0].pattern, "OXOX  OXXOXOXOXOOXXOX   OXOOXXXXOOXOOX    ");
  EXPECT_EQ(o[0].signed_weight(), 49);
}

// The data packed at build time against the tables expanded here from the
// same recorded games: every board with exactly its summed cells, both sides.
TEST(BuiltinTable, PackedChangesAreTheSumsOfTheExpandedEntries) {
  for (bool for_o : {false, true}) {
    const auto& table = for_o ? builtin_learning_table_o() : builtin_learning_table_x();
    std::map<std::string, std::map<int, std::int32_t>> sums;
    for (const BuiltInLearningEntry& e : table) {
      sums[e.pattern][e.cell] += static_cast<std::int32_t>(e.signed_weight());
    }
    for (const auto& [board, cells] : sums) {
      std::vector<std::pair<int, std::int32_t>> packed;
      for (const CellChange& c : builtin_changes(board, for_o)) packed.emplace_back(c.cell, c.change);
      ASSERT_EQ(packed, (std::vector<std::pair<int, std::int32_t>>(cells.begin(), cells.end())))
          << (for_o ? "O " : "X ") << '"' << board << '"';
    }
  }
}

TEST(BuiltinScorer, RepeatedGameCountsOncePerCopy) {
  GameState before_41 = game_with_board("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOXO  OOXOXO");
  score_builtin_learning(before_41, side_x, before_41.move_score[side_x]);
  MoveScoreTable expected{};
  expected[*cell_index_of("F5")] = 244;
  EXPECT_EQ(before_41.move_score[side_x], expected);
  GameState before_40 = game_with_board("XOXOXOOOXXOXXXOXOXXXOXXXOOXOXOOOX   OOXOXO");
  score_builtin_learning(before_40, side_x, before_40.move_score[side_x]);
  EXPECT_EQ(before_40.move_score[side_x][*cell_index_of("F4")], -232);
}

TEST(BuiltinScorer, EmptyBoardCarriesOneEntryPerGameOnItsFirstMove) {
  // Openings: A1 +2, B1 +18, C1 +5, D1 +36, E1 +4, F1 +9, G1 -3, for both
  // sides alike since the empty board is its own swap.
  const std::pair<const char*, int> net[] = {{"A1", 2}, {"B1", 18}, {"C1", 5}, {"D1", 36},
                                             {"E1", 4}, {"F1", 9},  {"G1", -3}};
  MoveScoreTable expected{};
  for (auto [cell, change] : net) {
    expected[*cell_index_of(cell)] = change;
  }
  GameState s = game_with_board(std::string(42, ' '));
  score_builtin_learning(s, side_x, s.move_score[side_x]);
  score_builtin_learning(s, side_o, s.move_score[side_o]);
  EXPECT_EQ(s.move_score[side_x], expected);
  EXPECT_EQ(s.move_score[side_o], expected);
}

// The boards of computer O's turn early in a game: side O's scorer moves
// exactly the stated cells, also cells that cannot be played yet (C3 with C1
// alone, E3 with E1 and G1), and rows with opposite operators cancel (E1 on
// C1 O + D1 X, C1 on E1 X + G1 O).
TEST(BuiltinScorer, SideOBoardsOfOneAndTwoMarksMoveTheirCells) {
  const struct {
    const char* marks;  // cell and mark, blank-separated
    std::vector<std::pair<const char*, int>> changes;
  } cases[] = {
      {"C1X", {{"B1", 38}, {"C2", 35}, {"D1", 25}, {"E1", 5}, {"F1", 7}, {"G1", 5}}},
      {"C1O",
       {{"A1", -16}, {"B1", -18}, {"C2", -6}, {"C3", -2}, {"D1", -32}, {"E1", -29}, {"F1", -5}, {"G1", -2}}},
      {"C1O D1X", {{"C2", -3}, {"C3", 2}, {"E2", 16}, {"F1", -15}}},
      {"E1X G1O", {{"C2", 2}, {"D1", -2}, {"E2", 27}, {"E3", -20}}},
      {"C1O C2X C3X C4O D1X D2O D3O D4O D5X E1X E2O E3O E4X F1X G1O G2X", {{"F2", 75}}},
      {"A1X B1X", {}},
  };
  for (const auto& c : cases) {
    std::string board(42, ' ');
    for (const char* at = c.marks; *at; at += at[3] ? 4 : 3) {
      board[*cell_index_of(std::string_view(at, 2))] = at[2];
    }
    MoveScoreTable expected{};
    for (auto [cell, change] : c.changes) {
      expected[*cell_index_of(cell)] = change;
    }
    GameState s = game_with_board(board);
    score_builtin_learning(s, side_o, s.move_score[side_o]);
    EXPECT_EQ(s.move_score[side_o], expected) << c.marks;
  }
}

}  // namespace
}  // namespace rowstack
