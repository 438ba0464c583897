#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "board/line_windows.h"
#include "board/new_game.h"
#include "logs/board_evaluation.h"
#include "logs/boards_log.h"
#include "logs/games_log.h"
#include "logs/log_files.h"
#include "logs/log_shares.h"
#include "logs/score_totals.h"
#include "tests/support/evaluator_boards.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/state_text.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

constexpr std::int64_t kTwo24 = 16777216;

struct SumCase {
  const char* name;
  float start;
  std::vector<std::pair<int, std::int64_t>> scores;  // cell index, score
  float expected;
};

TEST(SideScoreTotals, AddEveryCellInOrderRoundingEachStep) {
  const std::vector<SumCase> cases = {
      {"all zero", 1, {}, 1},
      {"one negative score", 1, {{17, -13}}, -12},
      {"converted before adding", 1, {{5, kTwo24 + 1}}, 16777216.0f},
      {"big first swallows the ones", 1, {{0, kTwo24}, {1, 1}, {2, 1}}, 16777216.0f},
      {"ones first add up", 1, {{0, 1}, {1, 1}, {41, kTwo24}}, 16777220.0f},
      {"cancel after rounding", 1, {{0, kTwo24 + 1}, {41, -kTwo24}}, 0},
      {"cancel in the other order", 1, {{0, -kTwo24}, {41, kTwo24 + 1}}, 1},
      {"never reset", 5, {{3, 4}, {4, 6}}, 15},
  };
  for (const auto& c : cases) {
    GameState s;
    s.total[side_x] = c.start;
    s.total[side_o] = 123;
    for (auto [cell, score] : c.scores) s.move_score[side_x][cell] = score;
    const auto scores_before = s.move_score[side_x];
    sum_move_scores(s, side_x);
    EXPECT_EQ(s.total[side_x], c.expected) << c.name;
    EXPECT_EQ(s.total[side_o], 123) << c.name;
    EXPECT_EQ(s.move_score[side_x], scores_before) << c.name;
  }
}

TEST(SideScoreTotals, ExtremeScoresStayFinite) {
  GameState s;
  s.total[side_o] = 1;
  s.move_score[side_o].fill(std::numeric_limits<std::int64_t>::max());
  sum_move_scores(s, side_o);
  EXPECT_EQ(s.total[side_o], 387381625547900583936.0f);
  s.total[side_o] = 1;
  s.move_score[side_o].fill(std::numeric_limits<std::int64_t>::min());
  sum_move_scores(s, side_o);
  EXPECT_EQ(s.total[side_o], -387381625547900583936.0f);
}

struct ShareCase {
  std::int64_t x_scores;  // the sum of X's scores (the total is one more)
  std::int64_t o_scores;
  std::int32_t o_share;
  std::int32_t x_share;
};

// Each share is worked out in single precision step by step; a double
// shortcut gives 30 instead of 29, 57 instead of 58 in the first two rows.
TEST(LogShares, FollowTheSinglePrecisionSteps) {
  const ShareCase cases[] = {
      {58, 140, 70, 29},           {22, 16, 42, 58},
      {kTwo24 - 1, 84308, 1, 100}, {0, 6, 88, 12},  // 12.5 and 87.5: halves go to even
      {-13, 128, 110, -10},                         // X's first move at D1
      {-73, 90, 479, -379},                         // X's first move at G1
  };
  for (const auto& c : cases) {
    GameState s;
    s.move_score[side_x][0] = c.x_scores;
    s.move_score[side_o][0] = c.o_scores;
    compute_shares(s);
    EXPECT_EQ(nearest_int32(s.percent[side_o]), c.o_share) << c.x_scores << " / " << c.o_scores;
    EXPECT_EQ(nearest_int32(s.percent[side_x]), c.x_share) << c.x_scores << " / " << c.o_scores;
  }
}

TEST(LogShares, SharesWithoutA32BitValueKeepTheLineInShape) {
  EXPECT_EQ(nearest_int32(2.5), 2);
  EXPECT_EQ(nearest_int32(-2.5), -2);
  EXPECT_EQ(nearest_int32(3.5), 4);
  EXPECT_EQ(nearest_int32(2147483647.0), 2147483647);
  EXPECT_EQ(nearest_int32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(nearest_int32(2147483648.0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(nearest_int32(-1e30), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(nearest_int32(std::numeric_limits<double>::quiet_NaN()), 0);

  // Totals of 1 and -1 sum to 0: the shares are infinite, written as the limits.
  GameState s;
  s.move_score[side_o][0] = -2;
  compute_shares(s);
  EXPECT_EQ(s.score_total, 0);
  EXPECT_EQ(nearest_int32(s.percent[side_x]), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(nearest_int32(s.percent[side_o]), std::numeric_limits<std::int32_t>::min());
}

// Fills the board of a game with the given moves, as the move routine leaves
// the cells and their move numbers.
void place(GameState& s, const std::vector<std::pair<const char*, const char*>>& moves) {
  int number = 0;
  for (auto [side, cell] : moves) {
    ++number;
    testing::put(s.board_cells, cell, side[0]);
    s.cell_move_numbers[testing::cell(cell)] = static_cast<MoveNumber>(number);
  }
}

// The evaluation is kept for the board it was made on: another board, in its
// cells or in its board string, is evaluated anew.
TEST(BoardEvaluation, IsMadeAgainForAnotherBoard) {
  const auto fresh = [](const GameState& s) {
    testing::TestGame t;
    static_cast<GameState&>(t.game) = s;
    const BoardEvaluation e = evaluate_board(t.game);
    return std::tuple(e.weights, e.patterns);
  };
  testing::TestGame t;
  const auto kept = [&t] {
    const BoardEvaluation e = evaluate_board(t.game);
    return std::tuple(e.weights, e.patterns);
  };
  GameState& s = t.game;
  s = testing::board_with("D1 D2", "C1");
  s.board_string = Board{};
  const auto first = kept();
  EXPECT_EQ(first, fresh(s));
  s = testing::board_with("D1 D2 D3", "C1");
  EXPECT_EQ(kept(), fresh(s));
  testing::put(s.board_string, "D1", 'X');
  EXPECT_EQ(kept(), fresh(s));
  EXPECT_NE(std::get<0>(fresh(s)), std::get<0>(first));
}

// A new game, won by O on its seventh move, as the third game of a series.
void end_third_game(Game& g) {
  reset_game_state(g);
  set_up_board(g);
  place(g, {{"O", "D1"}, {"X", "D2"}, {"O", "C1"}, {"X", "C2"}, {"O", "E1"}, {"X", "E2"}, {"O", "B1"}});
  g.games_played = 3;
}

TEST(BoardLog, WritesTheFinalBoardEntryByteForByte) {
  testing::TestGame t;
  Game& g = t.game;
  end_third_game(g);
  log_final_board(g);
  end_boards_log_entry(g);

  std::string expected = " GAMEPLD = 3 \r\n";
  expected += "\r\n     A6=      B6=      C6=      D6=      E6=      F6=      G6=    \r\n";
  expected += "\r\n     A5=      B5=      C5=      D5=      E5=      F5=      G5=    \r\n";
  expected += "\r\n     A4=      B4=      C4=      D4=      E4=      F4=      G4=    \r\n";
  expected += "\r\n     A3=      B3=      C3=      D3=      E3=      F3=      G3=    \r\n";
  expected += "\r\n     A2=      B2=      C2= X04  D2= X02  E2= X06  F2=      G2=    \r\n";
  expected += "\r\n     A1=      B1= O07  C1= O03  D1= O01  E1= O05  F1=      G1=    \r\n";
  expected += " " + std::string(69, '-') + "\r\n";
  EXPECT_EQ(t.folder.read("LASTBOARDSSAVED.TXT"), expected);
  EXPECT_EQ(expected.size(), 507u);
  EXPECT_EQ(g.boards_file_name, "LASTBOARDSSAVED.TXT");
}

TEST(GamesLog, ResetEmptiesBothLogsAndSeparatorsAppend) {
  testing::TestGame t;
  Game& g = t.game;
  t.folder.write("LASTGAMESSAVED.TXT", "old series\r\n");
  t.folder.write("LASTBOARDSSAVED.TXT", "old boards\r\n");
  reset_games_log(g);
  reset_boards_log(g);
  EXPECT_EQ(t.folder.read("LASTGAMESSAVED.TXT"), "");
  EXPECT_EQ(t.folder.read("LASTBOARDSSAVED.TXT"), "");
  end_games_log_entry(g);
  end_games_log_entry(g);
  const std::string separator = " " + std::string(96, '-') + "\r\n";
  EXPECT_EQ(t.folder.read("LASTGAMESSAVED.TXT"), separator + separator);
  EXPECT_EQ(g.games_file_name, "LASTGAMESSAVED.TXT");
}

TEST(GamesLog, MoveLineHasTheLogLayout) {
  testing::TestGame t;
  Game& g = t.game;
  reset_game_state(g);
  set_up_board(g);
  g.games_played = 0;
  g.move_count = 1;
  g.move_side = Mark::o;
  g.chosen_move = testing::cell("A1");
  testing::put(g.board_cells, "A1", 'O');
  g.board_string = testing::board_of("O" + std::string(41, ' '));
  build_line_windows(g);
  log_move_scores(g);
  const std::string line = t.folder.read("LASTGAMESSAVED.TXT");
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  EXPECT_EQ(line.rfind(" GAMEPLD = 1  :  MOVENUM =  1  :  MOVTYPN = O :  MOVMADE = A1 : (O)SCORE =", 0), 0u)
      << line;
  EXPECT_NE(line.find(" : (X)SCORE ="), std::string::npos);
  // The log leaves every veto cleared.
  EXPECT_EQ(testing::vetoed_cells(g.veto_mark[side_x]), "");
}

// A log that cannot take its lines is told at once in a series: the first
// lost entry names the log and the reason, later ones say nothing, and the
// series' end tells all the lines lost.
TEST(GamesLog, LostLogLinesAreToldOnceAndCountedForTheSeries) {
  testing::TestGame t;
  Game& g = t.game;
  std::filesystem::create_directory(t.folder.path() / "LASTBOARDSSAVED.TXT");
  ::testing::internal::CaptureStderr();
  for (int series = 0; series < 2; ++series) {
    reset_games_log(g);
    reset_boards_log(g);
    for (int game = 0; game < 2; ++game) {
      log_final_board(g);
      end_games_log_entry(g);
      end_boards_log_entry(g);
    }
    g.files().tell_unsaved_totals();
  }
  // 14 lines in each game: the final board's 13 and the separator.
  const std::string told =
      "rowstack: LASTBOARDSSAVED.TXT: Is a directory: lines of this series not saved from here on\n"
      "rowstack: LASTBOARDSSAVED.TXT: 28 lines not saved in this series\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), told + told);
  const std::string separator = " " + std::string(96, '-') + "\r\n";
  EXPECT_EQ(t.folder.read("LASTGAMESSAVED.TXT"), separator + separator);
}

// A file made append-only (chattr +a) while it lives; needs root and a
// filesystem that keeps the attribute.
class AppendOnly {
 public:
  explicit AppendOnly(const std::filesystem::path& file) : file_(file) {
    held_ = ::geteuid() == 0 && std::system(("chattr +a '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~AppendOnly() {
    if (!held_) return;
    const int undone = std::system(("chattr -a '" + file_.string() + "'").c_str());
    static_cast<void>(undone);
  }
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  explicit operator bool() const { return held_; }

 private:
  std::filesystem::path file_;
  bool held_ = false;
};

// A log that cannot be emptied keeps the lines of earlier series in front
// of this one's: that is told with its reason. A log with nothing in it is
// not told (nor a folder in its place: see above).
TEST(GamesLog, ALogThatCannotBeEmptiedIsTold) {
  testing::TestGame t;
  Game& g = t.game;
  t.folder.write("LASTGAMESSAVED.TXT", "old series\r\n");
  t.folder.write("LASTBOARDSSAVED.TXT", "");
  const AppendOnly games(t.folder.path() / "LASTGAMESSAVED.TXT");
  const AppendOnly boards(t.folder.path() / "LASTBOARDSSAVED.TXT");
  if (!games || !boards) GTEST_SKIP() << "no append-only files here: that needs root and chattr";
  ::testing::internal::CaptureStderr();
  reset_games_log(g);
  reset_boards_log(g);
  end_games_log_entry(g);
  end_boards_log_entry(g);
  g.files().tell_unsaved_totals();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "rowstack: LASTGAMESSAVED.TXT: " + std::string(std::strerror(EPERM)) +
                ": lines of earlier series not emptied\n");
  EXPECT_EQ(t.folder.read("LASTGAMESSAVED.TXT"), "old series\r\n " + std::string(96, '-') + "\r\n");
  EXPECT_EQ(t.folder.read("LASTBOARDSSAVED.TXT"), " " + std::string(69, '-') + "\r\n");
}

// A disk that takes only the first bytes of a log entry (a file-size limit
// here): the lines whose line end did not reach the file are the lines told
// as lost, counted to the byte. The final board's entry is 435 bytes in 13
// lines: " GAMEPLD = 3 " with its CR LF is bytes 0 to 14, an empty line
// bytes 15 and 16, and the last line ends with the CR LF of bytes 433 and 434.
TEST(BoardLog, LinesLostToAFullDiskAreCountedToTheByte) {
  struct Cut {
    const char* what;
    std::size_t kept;  // bytes of the entry that the file takes
    std::size_t lost;  // lines told as not saved
  };
  const Cut cuts[] = {
      {"nothing", 0, 13},
      {"the first line but its LF", 14, 13},
      {"the first line", 15, 12},
      {"the first line and a CR", 16, 12},
      {"the first two lines", 17, 11},
      {"all but the last LF", 434, 1},
      {"all", 435, 0},
  };
  const std::string earlier = " " + std::string(69, '-') + "\r\n";
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    testing::TestGame t;
    Game& g = t.game;
    end_third_game(g);
    log_final_board(g);
    const std::string entry = t.folder.read("LASTBOARDSSAVED.TXT");
    ASSERT_EQ(entry.size(), 435u);
    t.folder.write("LASTBOARDSSAVED.TXT", earlier);
    const std::string told = testing::told_under_file_size_limit(earlier.size() + cut.kept, [&] {
      log_final_board(g);
      g.files().tell_unsaved_totals();
    });
    EXPECT_EQ(told, testing::told_file_too_large("LASTBOARDSSAVED.TXT", "lines", cut.lost));
    EXPECT_EQ(t.folder.read("LASTBOARDSSAVED.TXT"), earlier + entry.substr(0, cut.kept));
  }
}

TEST(GamesLog, AnUnwritableFolderLeavesTheGameRunning) {
  testing::FakeBackend backend;
  platform::Platform platform(backend, "/nonexistent/rowstack/folder");
  Game g(platform);
  reset_game_state(g);
  set_up_board(g);
  g.move_count = 1;
  g.move_side = Mark::x;
  g.chosen_move = testing::cell("D1");
  reset_games_log(g);
  reset_boards_log(g);
  log_move_scores(g);
  log_final_board(g);
  end_games_log_entry(g);
  end_boards_log_entry(g);
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/rowstack/folder"));
}

}  // namespace
}  // namespace rowstack
