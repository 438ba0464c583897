// The end of a game and of a series against real learning files: which
// writers a win calls, and which count the statistics show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/new_game.h"
#include "game/end_of_game.h"
#include "game/move_routine.h"
#include "learning/learning_record.h"
#include "platform/program_exit.h"
#include "tests/support/keyed_game.h"
#include "tests/support/state_text.h"

namespace rowstack::testing {
namespace {

// Plays fixed games through the move routine, or writes learning files by hand, then runs the
// end-of-game or end-of-series code on them. The first test looks at which learning files appear
// in the game's folder, the second at the count left in the game state and on the last screen.
// Each case gets its own KeyedGame, so no file or flag carries over to the next.
const std::string kFileX(kLearningFileX);
const std::string kFileO(kLearningFileO);

// Plays `cells` in game type 4, X first, through the move routine.
void play(Game& g, const std::vector<const char*>& cells) {
  reset_game_state(g);
  set_up_board(g);
  g.game_type = 4;
  g.play_speed = 1;
  g.games_left = 1;
  // Sides alternate from X, so the length of the list settles who moves last: seven cells end on
  // X, eight on O.
  Side side = side_x;
  for (const char* name : cells) {
    g.chosen_move = cell(name);
    g.move_side = mark_of(side);
    apply_move(g);
    side = opponent(side);
  }
}

TEST(EndGame, TheWinnersSaveFlagAloneDecidesEveryLearningWriter) {
  const std::vector<const char*> x_wins = {"A1", "B1", "A2", "B2", "A3", "B3", "A4"};
  // O needs eight moves: X's G1, B1, B2 and G2 make no four, and O's A4 completes A1 to A4.
  const std::vector<const char*> o_wins = {"G1", "A1", "B1", "A2", "B2", "A3", "G2", "A4"};
  struct Case {
    const std::vector<const char*>* moves;
    const char* save_x;
    const char* save_o;
    bool saved;
  };
  const std::vector<Case> cases = {
      {&x_wins, "Y", "N", true},
      {&x_wins, "N", "Y", false},
      {&o_wins, "N", "Y", true},
      {&o_wins, "Y", "N", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moves->size()) + " moves, save " + c.save_x + c.save_o);
    KeyedGame t("");
    play(t.game, *c.moves);
    t.game.save_learning[side_x] = c.save_x;
    t.game.save_learning[side_o] = c.save_o;
    // Taken before the call, since end_game lowers the count by one.
    const std::int64_t moves = t.game.move_count;
    end_game(t.game);
    EXPECT_EQ(t.game.move_count, moves - 1);
    EXPECT_EQ(t.folder.exists(kFileX), c.saved);
    // Both files follow the winner's flag: when X wins with X "Y" and O "N", O's file is written
    // too.
    EXPECT_EQ(t.folder.exists(kFileO), c.saved);
    if (c.saved) {
      EXPECT_FALSE(t.folder.read(kFileX).empty());
      EXPECT_EQ(t.folder.read(kFileX).size(), t.folder.read(kFileO).size());
    }
  }
}

TEST(EndSeries, LearnTotalIsTheLastCountMadeInTheOrderXUseOUseXSaveOSave) {
  struct Case {
    const char* use_x;
    const char* use_o;
    const char* save_x;
    const char* save_o;
    std::int64_t shown;
  };
  const std::vector<Case> cases = {
      {"Y", "Y", "Y", "Y", 5}, {"Y", "N", "N", "N", 3}, {"N", "Y", "Y", "N", 3}, {"Y", "Y", "N", "N", 5},
      {"N", "N", "N", "Y", 5}, {"N", "N", "N", "N", 0}, {"y", "", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.use_x) + c.use_o + c.save_x + c.save_o);
    KeyedGame t(typed({"Q"}));
    const std::string board(42, ' ');
    std::string x_file, o_file;
    // Three records for X and five for O, so the total shown tells which file was counted last.
    for (int i = 0; i < 3; ++i) x_file += learning_record_line(board, "D1", 3 - i, 1);
    for (int i = 0; i < 5; ++i) o_file += learning_record_line(board, "C1", -1 - i, 1);
    t.folder.write(kFileX, x_file);
    t.folder.write(kFileO, o_file);
    Game& g = t.game;
    g.use_learning[side_x] = c.use_x;
    g.use_learning[side_o] = c.use_o;
    g.save_learning[side_x] = c.save_x;
    g.save_learning[side_o] = c.save_o;
    // Stays 0 when no flag causes a count.
    g.learn_total = 0;
    EXPECT_THROW(end_series(g), platform::ProgramExit);
    EXPECT_EQ(g.learn_total, c.shown);
    // The last screen that waited for a key before the program exit.
    const Moment& end = t.backend.waits.back();
    EXPECT_EQ(end.row(2), "          LAST MOVE = ()  LAST RESULT =   LEARN(TT) = " + std::to_string(c.shown));
    EXPECT_EQ(end.row(30), "Press any key to continue");
  }
}

}  // namespace
}  // namespace rowstack::testing
