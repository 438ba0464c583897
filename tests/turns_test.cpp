// The turn machinery: the turn order of whole games of every type, and on
// prepared positions the steps of a computer turn, the random player, the
// pause and the end of a game.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "board/line_windows.h"
#include "board/new_game.h"
#include "builtin/builtin_learning.h"
#include "game/computer_turn.h"
#include "game/end_of_game.h"
#include "game/main_program.h"
#include "game/move_routine.h"
#include "game/play_speed.h"
#include "game/random_player.h"
#include "game/turns.h"
#include "learning/learning_record.h"
#include "patterns/window_patterns.h"
#include "penalties/column_weights.h"
#include "penalties/winning_cell_penalties.h"
#include "tests/support/evaluator_boards.h"
#include "tests/support/keyed_game.h"

namespace rowstack::testing {
namespace {

// Who made each turn of a series, by game and move count: the name shown
// at the human's prompt or on the thinking line ("HUMAN(O)", "RKCOMPAI(X)",
// "RANDOM(O)"). A human's refused entries and a computer's many draws are one
// turn.
std::map<std::pair<std::int64_t, std::int64_t>, std::string> turns_of(const FakeBackend& backend) {
  std::map<std::pair<std::int64_t, std::int64_t>, std::string> turns;
  const auto mover_in = [](const std::string& row) {
    const std::size_t end = row.find(") ");
    const std::size_t name = row.find(' ', end + 2);
    return end == std::string::npos ? std::string() : row.substr(end + 2, name - end - 2);
  };
  for (const Moment& m : backend.waits) {
    if (m.prompt_row().find(" MOVE! ENTER ") != std::string::npos) {
      turns[{m.state.games_played, m.state.move_count}] = mover_in(m.prompt_row());
    }
  }
  for (const DrawMoment& d : backend.draws) {
    if (d.row_21.find(" THINKING!") != std::string::npos) {
      const std::string thinking = mover_in(d.row_21);
      turns[{d.games_played, d.move_count}] = thinking.substr(0, thinking.find(" THINKING!"));
    }
  }
  return turns;
}

// Whole series of two games of every type: the two players of the type take
// turns from the first move to the last, the first game opens with the side
// chosen (or drawn) and the second with the other side.
TEST(TurnOrder, ThePlayersOfEachGameTypeAlternateAndTheFirstMovePassesOn) {
  struct Case {
    std::vector<std::string_view> options;  // after the menu answer, up to the first mover
    const char* x_player;
    const char* o_player;
    const char* first_side;  // "" when drawn
  };
  const std::vector<Case> cases = {
      {{"1", "n", "n", "N", "", "O"}, "RKCOMPAI(X)", "HUMAN(O)", "O"},
      {{"1", "n", "n", "N", "R", "X"}, "RKCOMPAI(X)", "HUMAN(O)", "X"},
      {{"2", "n", "n", "n", "n", "N", "N", ""}, "RKCOMPAI(X)", "RKCOMPAI(O)", ""},
      {{"3", "n", "n", "N", ""}, "RKCOMPAI(X)", "RANDOM(O)", ""},
      {{"4", "n", "X"}, "HUMAN(X)", "HUMAN(O)", "X"},
      {{"4", "n", "O"}, "HUMAN(X)", "HUMAN(O)", "O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options.front()) + " " + c.first_side);
    std::string keys = typed({"", "2", "1"});
    for (std::string_view entry : c.options) keys += typed({entry});
    KeyedGame t(keys + typed({"q"}) + "k");
    t.backend.play_humans = true;
    t.backend.record_draws = true;
    EXPECT_EQ(run_program(t.game), 0);
    ASSERT_EQ(t.game.games_played, 2);

    const auto turns = turns_of(t.backend);
    std::string first_player[2];
    for (std::int64_t game = 0; game < 2; ++game) {
      SCOPED_TRACE("game " + std::to_string(game + 1));
      const auto opening = turns.find({game, 0});
      ASSERT_NE(opening, turns.end());
      first_player[game] = opening->second;
      ASSERT_TRUE(first_player[game] == c.x_player || first_player[game] == c.o_player) << first_player[game];
      const std::string second_player = first_player[game] == c.x_player ? c.o_player : c.x_player;
      std::int64_t moves = 0;
      for (auto it = opening; it != turns.end() && it->first.first == game; ++it, ++moves) {
        EXPECT_EQ(it->first.second, moves) << "a turn was skipped";
        EXPECT_EQ(it->second, moves % 2 == 0 ? first_player[game] : second_player) << "move " << moves + 1;
      }
      EXPECT_GE(moves, 7);
    }
    if (*c.first_side != '\0') {
      EXPECT_EQ(first_player[0], *c.first_side == 'X' ? c.x_player : c.o_player);
    }
    EXPECT_NE(first_player[1], first_player[0]);
  }
}

TEST(BeginTurn, GameOverFlagsStopTheTurnBeforeItChangesAnything) {
  for (int flag = 0; flag < 3; ++flag) {
    TestGame t;
    GameState& s = t.game;
    std::int16_t* flags[] = {&s.won[side_x], &s.won[side_o], &s.board_full};
    *flags[flag] = 1;
    s.move_score[side_o][4] = 9;
    s.random_o_moved = 1;
    EXPECT_TRUE(begin_turn(t.game, Mover::random_o));
    EXPECT_EQ(s.move_score[side_o][4], 9);
    EXPECT_EQ(s.random_o_moved, 1);
  }
  TestGame t;
  t.game.move_score[side_o][4] = 9;
  t.game.veto_mark[side_o] = cell_bit(4);
  t.game.move_score[side_x][4] = 9;
  t.game.random_o_moved = 1;
  EXPECT_FALSE(begin_turn(t.game, Mover::random_o));
  EXPECT_EQ(t.game.move_score[side_o][4], 0);
  EXPECT_EQ(cell_names(t.game.veto_mark[side_o]), "");
  EXPECT_EQ(t.game.move_score[side_x][4], 9);
  EXPECT_EQ(t.game.random_o_moved, 0);
}

TEST(PlaySpeed, CountsEveryStepAndStopsAtTheTopOfTheRange) {
  TestGame t;
  // 12,582,919 runs over several of the stretches between two looks at the
  // close request; 0 and a negative speed count nothing.
  for (std::int64_t speed : {1, 5, 1000, 12582919, 0, -7}) {
    t.game.play_speed = speed;
    play_speed_delay(t.game);
    EXPECT_EQ(t.game.delay_counter, std::max<std::int64_t>(speed + 1, 1)) << speed;
  }
  constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t counter = 0;
  count_up(counter, top - 3, top);
  EXPECT_EQ(counter, top);
  count_up(counter, 1, -5);
  EXPECT_EQ(counter, 1);
}

// A pause of the largest play speed would last centuries; a close request
// made before it or during it ends it.
TEST(PlaySpeed, ACloseRequestEndsThePause) {
  for (int looks_before_close : {0, 3}) {
    TempFolder folder;
    FakeBackend backend;
    backend.close_after_looks(looks_before_close);
    platform::Platform platform{backend, folder.path()};
    Game game{platform};
    game.play_speed = std::numeric_limits<std::int64_t>::max();
    play_speed_delay(game);
    EXPECT_LT(game.delay_counter, std::int64_t{1} << 32) << looks_before_close;
  }
}

// Move `o_cells.size() + 1` of the third game, after an O win: O has played
// o_cells (the last one just now) and X is to move.
void prepare_x_to_move(Game& g, std::initializer_list<const char*> o_cells) {
  reset_game_state(g);
  set_up_board(g);
  g.game_type = 2;
  g.play_speed = 1;
  for (const char* name : o_cells) {
    put(g.board_cells, name, 'O');
    g.playable_marks |= cell_bit(cell(name) + 1);
    g.last_move_cell = cell(name);
  }
  g.move_count = static_cast<std::int64_t>(o_cells.size());
  g.last_move_side = Mark::o;
  g.move_number_text = static_cast<MoveNumber>(o_cells.size());
  g.games_played = 2;
  g.last_result = GameResult::o_won;
  build_line_windows(g);  // as the moves would have left them
  g.move_side = Mark::none;
  apply_move(g);
  g.select_threshold[side_x] = 77;
  g.move_score[side_x][10] = 5;
  g.veto_mark[side_x] = cell_bit(10);
}

// The options decide what runs: the finder (whose block ends the turn's
// evaluation), the evaluators and the learning lookup whose scores the choice
// walks over, or the choice alone.
TEST(ComputerTurn, RunsTheFinderEvaluatorsLookupAndChoiceThatTheOptionsCallFor) {
  struct Case {
    const char* use_ai;
    const char* use_learning;
    bool threat;  // O has three in row 1 and X must block
  };
  const std::vector<Case> cases = {
      {"Y", "Y", true},  {"Y", "N", true},  {"Y", "Y", false}, {"Y", "N", false},
      {"N", "Y", false}, {"N", "N", false}, {"y", "y", true},
  };
  constexpr std::int64_t kLearnedWeight = 1'000'000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.use_ai) + c.use_learning + (c.threat ? " threat" : " quiet"));
    KeyedGame t("");
    t.backend.record_draws = true;
    Game& g = t.game;
    if (c.threat) {
      prepare_x_to_move(g, {"C1", "E1", "D1"});
    } else {
      prepare_x_to_move(g, {"A1", "B1"});
    }
    g.use_ai[side_x] = c.use_ai;
    g.use_learning[side_x] = c.use_learning;
    // The learning file favours G1 on the board as the game knows it.
    t.folder.write(std::string(kLearningFileX),
                   learning_record_line(text(g.board_string), "G1", kLearnedWeight, 1));
    const bool evaluate = g.use_ai[side_x] == "Y";
    const bool learn = g.use_learning[side_x] == "Y";
    GameState expected = g;
    clear_move_scores(expected, side_x);
    if (evaluate) {
      mark_under_wins_horizontal(expected, side_x);
      mark_under_wins_diagonal(expected, side_x);
      add_column_weights(expected, side_x, expected.move_score[side_x]);
      score_builtin_learning(expected, side_x, expected.move_score[side_x]);
      testing::score_window_patterns(expected, side_x);
    }
    if (learn) expected.move_score[side_x][cell("G1")] += kLearnedWeight;
    const std::string thinking = "  LAST MOVE = (" + std::string(cell_name(g.last_move_cell)) + "O0" +
                                 std::to_string(g.move_count) +
                                 ") RKCOMPAI(X) THINKING!....GMS( 3 ) LAST(GM) (O)WIN!";

    EXPECT_EQ(computer_turn(g, side_x), Mover::computer_o);
    const std::string played(cell_name(g.move_history[static_cast<int>(g.move_count)]));
    EXPECT_EQ(mark_text(g.board_cells, played), "X");
    if (evaluate && c.threat) {
      EXPECT_EQ(g.block_found[side_x], 1);
      EXPECT_TRUE(played == "B1" || played == "F1") << played;
      EXPECT_TRUE(t.backend.draws.empty());
      continue;
    }
    EXPECT_EQ(g.block_found[side_x], 0);
    if (learn) {
      EXPECT_EQ(played, "G1");
    }
    // The choice walks over what the evaluators that are on scored, after
    // the thinking line.
    ASSERT_FALSE(t.backend.draws.empty());
    const DrawMoment& first = t.backend.draws.front();
    EXPECT_EQ(first.move_score_x, expected.move_score[side_x]);
    EXPECT_EQ(first.move_side, "X");
    EXPECT_EQ(first.row_21, thinking);
  }
}

TEST(ComputerTurn, DrawsItsOpeningOnTheFirstTwoMovesWhateverTheOptions) {
  struct Case {
    const char* mode;
    const char* taken;  // "" on move 1
    std::vector<std::string> allowed;
  };
  const std::vector<Case> cases = {
      {"", "", {"C1", "D1", "E1"}},
      {"", "D1", {"C1", "E1", "D2"}},
      {"", "A1", {"C1", "D1", "E1"}},
      {"R", "", {"A1", "B1", "C1", "D1", "E1", "F1", "G1"}},
      {"R", "D1", {"A1", "B1", "C1", "E1", "F1", "G1", "D2"}},
      {"r", "", {"C1", "D1", "E1"}},
  };
  for (const Case& c : cases) {
    for (std::int64_t clock : {0, 12'345, 3'600'000, 86'399'999}) {
      SCOPED_TRACE(std::string(c.mode) + "/" + c.taken + " at " + std::to_string(clock));
      TestGame t(clock);
      Game& g = t.game;
      reset_game_state(g);
      set_up_board(g);
      g.game_type = 2;
      g.play_speed = 1;
      g.opening_mode = c.mode;
      g.use_ai[side_x] = g.use_learning[side_x] = "Y";
      if (*c.taken != '\0') {
        put(g.board_cells, c.taken, 'O');
        g.playable_marks |= cell_bit(cell(c.taken) + 1);
        g.move_count = 1;
      }
      EXPECT_EQ(computer_turn(g, side_x), Mover::computer_o);
      // Neither the finder nor the choice ran.
      EXPECT_EQ(g.win_found[side_x] + g.block_found[side_x], 0);
      EXPECT_EQ(g.select_threshold[side_x], 0);
      const std::string played(cell_name(g.move_history[static_cast<int>(g.move_count)]));
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), played), c.allowed.end()) << played;
    }
  }
}

TEST(RandomTurn, DrawsAgainUntilACellIsPlayableWithoutPrintingOrMoving) {
  struct Case {
    const char* name;
    std::vector<int> filled;  // cells holding a mark
    int open;                 // the one playable cell
  };
  std::vector<int> columns_a_to_f;
  for (int cell = 0; cell < 36; ++cell) columns_a_to_f.push_back(cell);
  const std::vector<Case> cases = {
      {"an empty board with one cell open", {}, cell_index(2, 3)},
      {"six full columns", columns_a_to_f, cell_index(6, 1)},
  };
  for (const Case& c : cases) {
    for (std::int64_t clock : {0, 45'296'789, 86'399'999}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(clock));
      KeyedGame t("", clock);
      t.backend.record_draws = true;
      Game& g = t.game;
      reset_game_state(g);
      set_up_board(g);
      g.game_type = 3;
      g.play_speed = 4;
      g.playable_marks = 0;
      // A filled cell keeps the open mark it had when it was played.
      for (int filled : c.filled) {
        g.board_cells.of(filled % 2 == 0 ? side_x : side_o) |= cell_bit(filled);
        g.playable_marks |= cell_bit(filled);
      }
      g.playable_marks |= cell_bit(c.open);
      g.move_score[side_o][c.open] = 7;
      g.move_side = Mark::none;
      apply_move(g);

      EXPECT_EQ(random_turn(g), Mover::computer_x);
      EXPECT_EQ(cell_name(g.move_history[1]), cell_name(c.open));
      EXPECT_EQ(g.board_cells.mark_at(c.open), Mark::o);
      EXPECT_EQ(g.random_o_moved, 1);
      EXPECT_EQ(g.delay_counter, 5);
      // Every draw before the hit saw the same screen and no move applied.
      ASSERT_GT(t.backend.draws.size(), 1u);
      for (const DrawMoment& d : t.backend.draws) {
        EXPECT_EQ(d.row_21, "  LAST MOVE = () RANDOM(O) THINKING!......GMS( 1 ) LAST(GM)");
        EXPECT_EQ(d.move_count, 0);
        EXPECT_EQ(d.move_side, "O");
      }
    }
  }
}

TEST(EndGame, CountsTheResultAndLowersTheMoveCountAfterAWin) {
  struct Case {
    std::int16_t x_won, o_won, board_full;
    const char* result;
    std::int64_t wins_x, wins_o, draws, move_count;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, "(X)WIN!", 1, 0, 0, 12},
      {0, 1, 0, "(O)WIN!", 0, 1, 0, 12},
      {0, 1, 1, "(O)WIN!", 0, 1, 0, 12},
      {0, 0, 1, "DRAW!", 0, 0, 1, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    TestGame t;
    Game& g = t.game;
    g.games_left = 2;
    g.games_played = 4;
    g.move_count = 13;
    g.play_speed = 3;
    g.won[side_x] = c.x_won;
    g.won[side_o] = c.o_won;
    g.board_full = c.board_full;
    end_game(g);
    EXPECT_EQ(text_of(g.last_result), c.result);
    EXPECT_EQ(g.wins[side_x], c.wins_x);
    EXPECT_EQ(g.wins[side_o], c.wins_o);
    EXPECT_EQ(g.draws, c.draws);
    EXPECT_EQ(g.move_count, c.move_count);
    EXPECT_EQ(g.games_left, 1);
    EXPECT_EQ(g.games_played, 5);
    EXPECT_EQ(g.delay_counter, 4);
  }
}

}  // namespace
}  // namespace rowstack::testing
