// Learning files: the exact lines that won games append, the lookup of the
// learned weights, the count, and files damaged or changed behind the game.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "board/board_geometry.h"
#include "board/new_game.h"
#include "learning/learning_append.h"
#include "learning/learning_cache.h"
#include "learning/learning_count.h"
#include "learning/learning_index.h"
#include "learning/learning_lookup.h"
#include "learning/learning_record.h"
#include "learning/learning_runs.h"
#include "platform/change_times.h"
#include "tests/support/coarse_times.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/mounted_folder.h"
#include "tests/support/random_games.h"
#include "tests/support/state_text.h"
#include "tests/support/test_platform.h"

namespace rowstack {
namespace {

using testing::TestGame;
using testing::text;

const std::string kFileX(kLearningFileX);
const std::string kFileO(kLearningFileO);
const Board kEmpty{};

// A board's text in quotes, as a record's first field.
std::string quoted(const Board& board) { return "\"" + text(board) + "\""; }

// Fills the histories as the move routine does for the given moves, the
// first made by `first`; returns b(0)..b(n).
std::vector<Board> play(GameState& s, const std::vector<std::string>& moves, Side first) {
  std::vector<Board> boards{kEmpty};
  s.board_history.fill(Board{});
  s.board_history_swapped.fill(Board{});
  s.move_history.fill(kNoCell);
  s.board_history[1] = kEmpty;
  Board board = kEmpty;
  Side side = first;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const Cell cell = testing::cell(moves[i]);
    board.of(side) |= cell_bit(cell);
    s.board_history[k + 1] = board;
    s.board_history_swapped[k] = board.swapped();
    s.move_history[k] = cell;
    boards.push_back(board);
    side = opponent(side);
  }
  s.move_count = static_cast<std::int64_t>(moves.size());
  return boards;
}

std::string line(const Board& board, const std::string& cell, std::int64_t weight) {
  return quoted(board) + ",\"" + cell + "\"," + std::to_string(weight) + ",1\r\n";
}

struct Expected {
  std::string cell;
  std::int64_t weight;
  Board board_x;  // the board in X's file; O's file holds its colour swap
};

std::string file_of(const std::vector<Expected>& rows, bool swap) {
  std::string text;
  for (const auto& r : rows) text += line(swap ? r.board_x.swapped() : r.board_x, r.cell, r.weight);
  return text;
}

// The end of a won game as the game flow runs it with the save flag "Y".
void save_win(Game& g, Side winner) {
  if (winner == side_x) {
    append_winner_run_xwin_file_x(g);
    append_winner_run_xwin_file_o(g);
    g.move_count -= 1;
    append_loser_run_xwin_file_x(g);
    append_loser_run_xwin_file_o(g);
  } else {
    append_winner_run_owin_file_x(g);
    append_winner_run_owin_file_o(g);
    g.move_count -= 1;
    append_loser_run_owin_file_x(g);
    append_loser_run_owin_file_o(g);
  }
}

TEST(LearningRecordLine, ExactBytesWithoutBlanksInNumbers) {
  std::string board = text(kEmpty);
  for (int i : {12, 18, 24}) board[static_cast<std::size_t>(i)] = 'X';
  for (int i : {13, 19}) board[static_cast<std::size_t>(i)] = 'O';
  const std::string expected = "\"" + std::string(12, ' ') + "XO" + std::string(4, ' ') + "XO" +
                               std::string(4, ' ') + "X" + std::string(17, ' ') + "\",\"E2\",-7,1\r\n";
  EXPECT_EQ(learning_record_line(board, "E2", -7, 1), expected);
  EXPECT_EQ(expected.size(), 56u);
  EXPECT_EQ(learning_record_line(text(kEmpty), "D1", 1, 1).size(), 55u);
  EXPECT_EQ(learning_number_text(61), "61");
  EXPECT_EQ(learning_number_text(-61), "-61");
  EXPECT_EQ(learning_number_text(0), "0");
  EXPECT_EQ(learning_number_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(LearningRuns, XMovesFirstAndWinsOnMoveSeven) {
  TestGame t;
  const auto b = play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  save_win(t.game, side_x);
  const std::vector<Expected> rows = {{"B1", 10, b[6]},
                                      {"B1", 9, b[6].swapped()},
                                      {"B1", 8, b[5].swapped()},
                                      {"E1", 7, b[4]},
                                      {"E1", 6, b[4].swapped()},
                                      {"E1", 5, b[3].swapped()},
                                      {"C1", 4, b[2]},
                                      {"C1", 3, b[2].swapped()},
                                      {"C1", 2, b[1].swapped()},
                                      {"D1", 1, b[0]},
                                      {"F1", -7, b[5]},
                                      {"F1", -6, b[4]},
                                      {"F1", -5, b[4].swapped()},
                                      {"C2", -4, b[3]},
                                      {"C2", -3, b[2]},
                                      {"C2", -2, b[2].swapped()},
                                      {"D2", -1, b[1]}};
  EXPECT_EQ(t.folder.read(kFileX), file_of(rows, false));
  EXPECT_EQ(t.folder.read(kFileO), file_of(rows, true));
  EXPECT_EQ(t.game.run_weight, 0);
  EXPECT_EQ(t.game.record_count_value, 1);
  EXPECT_EQ(t.game.learning_file_name[side_x], kFileX);
  EXPECT_EQ(t.game.learning_file_name[side_o], kFileO);
}

TEST(LearningRuns, OMovesFirstAndXWinsOnMoveEight) {
  TestGame t;
  const auto b = play(t.game, {"A1", "D1", "G1", "D2", "A2", "D3", "A3", "D4"}, side_o);
  save_win(t.game, side_x);
  const auto sw = [](const Board& x) { return x.swapped(); };
  const std::vector<Expected> rows = {
      {"D4", 10, b[7]},     {"D4", 9, b[6]},      {"D4", 8, sw(b[6])},  {"D3", 7, b[5]},
      {"D3", 6, b[4]},      {"D3", 5, sw(b[4])},  {"D2", 4, b[3]},      {"D2", 3, b[2]},
      {"D2", 2, sw(b[2])},  {"D1", 1, b[1]},      {"A3", -10, b[6]},    {"A3", -9, sw(b[6])},
      {"A3", -8, sw(b[5])}, {"A2", -7, b[4]},     {"A2", -6, sw(b[4])}, {"A2", -5, sw(b[3])},
      {"G1", -4, b[2]},     {"G1", -3, sw(b[2])}, {"G1", -2, sw(b[1])}, {"A1", -1, b[0]}};
  EXPECT_EQ(t.folder.read(kFileX), file_of(rows, false));
  EXPECT_EQ(t.folder.read(kFileO), file_of(rows, true));
}

TEST(LearningRuns, OWinWritesItsOwnFileAsPlayedAndXsFileSwapped) {
  TestGame t;
  const auto b =
      play(t.game, {"F1", "B1", "E1", "D1", "C1", "C2", "C3", "D2", "D3", "E2", "F2", "B2"}, side_x);
  save_win(t.game, side_o);
  const auto sw = [](const Board& x) { return x.swapped(); };
  // O's winning run (moves 12, 10, ..., 2), then X's losing run, both shown
  // in X's file with the winner written "X".
  std::vector<Expected> rows = {
      {"B2", 16, sw(b[11])}, {"B2", 15, sw(b[10])}, {"B2", 14, b[10]},    {"E2", 13, sw(b[9])},
      {"E2", 12, sw(b[8])},  {"E2", 11, b[8]},      {"D2", 10, sw(b[7])}, {"D2", 9, sw(b[6])},
      {"D2", 8, b[6]},       {"C2", 7, sw(b[5])},   {"C2", 6, sw(b[4])},  {"C2", 5, b[4]},
      {"D1", 4, sw(b[3])},   {"D1", 3, sw(b[2])},   {"D1", 2, b[2]},      {"B1", 1, sw(b[1])}};
  const std::vector<std::string> loser_boards = {
      "      X     OXO   XXO   OX    O           ", "      O     XOX   OOX   XO    X           ",
      "      O     XOX   OOX   X     X           ", "      X     OXO   XX    O     O           ",
      "      O     XOX   OO    X     X           ", "      O     XOX   O     X     X           ",
      "      X     OX    X     O     O           ", "      O     XO    O     X     X           ",
      "      O     X     O     X     X           ", "      X           X     O     O           ",
      "      O           O     X     X           ", "      O                 X     X           ",
      "      X                       O           ", "      O                       X           ",
      "                              X           ", "                                          "};
  const std::vector<std::string> loser_cells = {"F2", "F2", "F2", "D3", "D3", "D3", "C3", "C3",
                                                "C3", "C1", "C1", "C1", "E1", "E1", "E1", "F1"};
  for (std::size_t i = 0; i < 16; ++i) {
    rows.push_back({loser_cells[i], -16 + static_cast<std::int64_t>(i), testing::board_of(loser_boards[i])});
  }
  EXPECT_EQ(t.folder.read(kFileX), file_of(rows, false));
  EXPECT_EQ(t.folder.read(kFileO), file_of(rows, true));
}

// A full board without regard to fours: the writers read only the histories.
std::vector<std::string> full_board_moves() {
  std::vector<std::string> moves;
  for (int row = 1; row <= 6; ++row) {
    for (int column = 0; column < 7; ++column) moves.emplace_back(cell_name(cell_index(column, row)));
  }
  return moves;
}

TEST(LearningRuns, AWinOnTheLastCellWritesTheLosersRunOnly) {
  TestGame t;
  const auto b = play(t.game, full_board_moves(), side_o);
  t.game.run_weight = 123;
  append_winner_run_xwin_file_x(t.game);
  append_winner_run_xwin_file_o(t.game);
  // Both files exist, empty; the weight was left alone.
  EXPECT_TRUE(t.folder.exists(kFileX));
  EXPECT_EQ(t.folder.read(kFileX), "");
  EXPECT_EQ(t.folder.read(kFileO), "");
  EXPECT_EQ(t.game.run_weight, 123);
  EXPECT_EQ(t.game.record_count_value, 1);

  t.game.move_count = 41;
  append_loser_run_xwin_file_x(t.game);
  append_loser_run_xwin_file_o(t.game);
  const auto lines_of = [&](const std::string& name) {
    std::vector<std::string> lines;
    for_each_learning_line(t.folder.read(name), [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
  };
  const auto lines_x = lines_of(kFileX);
  const auto lines_o = lines_of(kFileO);
  ASSERT_EQ(lines_x.size(), 61u);
  ASSERT_EQ(lines_o.size(), 61u);
  EXPECT_EQ(lines_x.front() + "\r\n", line(b[40], "F6", -61));
  EXPECT_EQ(lines_o.front() + "\r\n", line(b[40].swapped(), "F6", -61));
  EXPECT_EQ(lines_x.back() + "\r\n", line(kEmpty, "A1", -1));
  EXPECT_EQ(lines_o.back() + "\r\n", line(kEmpty, "A1", -1));
  EXPECT_EQ(t.game.run_weight, 0);
}

TEST(LearningRuns, LaterWinsFollowTheLinesAlreadyThere) {
  TestGame t;
  play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  save_win(t.game, side_x);
  const std::string first = t.folder.read(kFileX);
  play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  save_win(t.game, side_x);
  EXPECT_EQ(t.folder.read(kFileX), first + first);
}

TEST(LearningRuns, AnUnfinishedLastLineIsEndedBeforeTheRun) {
  TestGame t;
  const std::string cut = quoted(kEmpty) + ",\"D1\",5";
  t.folder.write(kFileX, cut);
  play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  append_winner_run_xwin_file_x(t.game);
  const std::string text = t.folder.read(kFileX);
  ASSERT_EQ(text.substr(0, cut.size() + 2), cut + "\r\n");
  EXPECT_EQ(text.substr(cut.size() + 2, 1), "\"");
  count_learning_file_x(t.game);
  EXPECT_EQ(t.game.learn_total, 10);  // the cut line is no record
}

TEST(LearningRuns, AFileThatCannotBeWrittenLosesOnlyItsRun) {
  TestGame t;
  std::filesystem::create_directory(t.folder.path() / kFileX);  // a folder in its place
  play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  save_win(t.game, side_x);
  EXPECT_TRUE(std::filesystem::is_directory(t.folder.path() / kFileX));
  count_learning_file_o(t.game);
  EXPECT_EQ(t.game.learn_total, 17);
  score_learning_file_x(t.game);  // a folder reads as no file
  count_learning_file_x(t.game);
  EXPECT_EQ(t.game.learn_total, 0);
}

// A run that the file cannot take is told at once on standard error, with
// the reason, the first time in a series; the records lost are counted and
// told together when the series ends.
TEST(LearningRuns, ALostRunIsToldOnceAndCountedForTheSeries) {
  TestGame t;
  std::filesystem::create_directory(t.folder.path() / kFileX);
  const std::string told =
      "rowstack: " + kFileX + ": Is a directory: records of this series not saved from here on\n";
  const auto told_by = [](auto&& step) {
    ::testing::internal::CaptureStderr();
    step();
    return ::testing::internal::GetCapturedStderr();
  };
  const auto two_wins = [&] {
    for (int k = 0; k < 2; ++k) {
      play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
      save_win(t.game, side_x);
    }
  };
  const auto series_end = [&] { t.game.files().tell_unsaved_totals(); };
  EXPECT_EQ(told_by(two_wins), told);
  EXPECT_EQ(told_by(two_wins), "");
  // 17 records a win: the winner's run of 10 and the loser's of 7.
  EXPECT_EQ(told_by(series_end), "rowstack: " + kFileX + ": 68 records not saved in this series\n");
  EXPECT_EQ(told_by(series_end), "");
  EXPECT_EQ(told_by(two_wins), told);  // a new series
  EXPECT_EQ(told_by(series_end), "rowstack: " + kFileX + ": 34 records not saved in this series\n");
}

// A disk that takes only part of a run (a file-size limit here): the lines
// it holds are whole records, the records lost are told, and the next run
// ends the torn line first so that all its records read back. The series
// counts only the records that the file did not take.
TEST(LearningRuns, APartlyWrittenRunIsToldAndTheNextRunStandsOnItsOwnLines) {
  TestGame t;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{300, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::testing::internal::CaptureStderr();
    play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
    append_winner_run_xwin_file_x(t.game);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::testing::internal::CaptureStderr();
    append_winner_run_xwin_file_x(t.game);
    t.game.files().tell_unsaved_totals();
    const std::string total = ::testing::internal::GetCapturedStderr();
    // 300 bytes hold 5 whole records of the first run (56 to 57 bytes each).
    const bool told =
        err == "rowstack: " + kFileX + ": File too large: records of this series not saved from here on\n" &&
        total == "rowstack: " + kFileX + ": 5 records not saved in this series\n";
    count_learning_file_x(t.game);
    ::_exit(told && t.game.learn_total == 5 + 10 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = t.folder.read(kFileX);
  // The torn part of the first run, its line end, then the whole second run.
  ASSERT_GT(text.size(), 602u);
  EXPECT_EQ(text.substr(300, 2), "\r\n");
  EXPECT_EQ(text.substr(302, 300), text.substr(0, 300));
}

// A disk that takes only the first bytes of a run (a file-size limit here),
// cut at every place that tells whole records from torn ones: the records
// told as lost are those whose CR LF did not reach the file whole, counted
// to the byte. X's winning run of the game below is 551 bytes: its first
// record (weight 10) is bytes 0 to 55, its CR LF at 54 and 55, the nine
// others 55 bytes each. After an unfinished line, a CR LF ends that line
// first: the run then starts 2 bytes later.
TEST(LearningRuns, RecordsLostToAFullDiskAreCountedToTheByte) {
  const std::string whole_line = line(kEmpty, "D1", 5);
  const std::string unfinished = quoted(kEmpty) + ",\"D1\",5";
  struct Cut {
    const char* what;
    const std::string* before;  // the file before the run; null for none
    std::size_t kept;           // bytes of the append that the file takes
    std::size_t lost;           // records told as not saved
  };
  const Cut cuts[] = {
      {"a new file, nothing", nullptr, 0, 10},
      {"a new file, the first record but its LF", nullptr, 55, 10},
      {"a new file, the first record", nullptr, 56, 9},
      {"a new file, the first record and a byte", nullptr, 57, 9},
      {"a new file, all but the last LF", nullptr, 550, 1},
      {"a new file, all", nullptr, 551, 0},
      {"after a whole line, nothing", &whole_line, 0, 10},
      {"after a whole line, the first record", &whole_line, 56, 9},
      {"after a whole line, all but the last LF", &whole_line, 550, 1},
      {"after a whole line, all", &whole_line, 551, 0},
      {"after an unfinished line, nothing", &unfinished, 0, 10},
      {"after an unfinished line, its CR", &unfinished, 1, 10},
      {"after an unfinished line, its line end", &unfinished, 2, 10},
      {"after an unfinished line, its line end and a byte", &unfinished, 3, 10},
      {"after an unfinished line, the first record but its LF", &unfinished, 57, 10},
      {"after an unfinished line, the first record", &unfinished, 58, 9},
      {"after an unfinished line, all but the last LF", &unfinished, 552, 1},
      {"after an unfinished line, all", &unfinished, 553, 0},
  };
  const std::vector<std::string> moves = {"D1", "D2", "C1", "C2", "E1", "F1", "B1"};
  const std::string run = [&] {
    TestGame t;
    play(t.game, moves, side_x);
    append_winner_run_xwin_file_x(t.game);
    return t.folder.read(kFileX);
  }();
  ASSERT_EQ(run.size(), 551u);
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    TestGame t;
    const std::string before = cut.before != nullptr ? *cut.before : "";
    if (cut.before != nullptr) t.folder.write(kFileX, before);
    const std::string written = (before == unfinished ? "\r\n" : "") + run;
    play(t.game, moves, side_x);
    const std::string told = testing::told_under_file_size_limit(before.size() + cut.kept, [&] {
      append_winner_run_xwin_file_x(t.game);
      t.game.files().tell_unsaved_totals();
    });
    EXPECT_EQ(told, testing::told_file_too_large(kFileX, "records", cut.lost));
    EXPECT_EQ(t.folder.read(kFileX), before + written.substr(0, cut.kept));
  }
}

// --- Lookup -----------------------------------------------------------------

Board board_with(std::initializer_list<std::pair<const char*, char>> marks) {
  Board b = kEmpty;
  for (const auto& [cell, mark] : marks) testing::put(b, cell, mark);
  return b;
}

// A record line of any board text, or of a board.
std::string raw(std::string_view board, std::string_view cell, std::string_view rest) {
  return "\"" + std::string(board) + "\",\"" + std::string(cell) + "\"," + std::string(rest) + "\r\n";
}
std::string raw(const Board& board, std::string_view cell, std::string_view rest) {
  return raw(text(board), cell, rest);
}

TEST(LearningLookup, AddsEveryMatchingRecordToItsCell) {
  TestGame t;
  const Board now = board_with({{"D1", 'X'}, {"D2", 'O'}, {"G6", 'X'}});
  const std::string shorter = text(now).substr(0, 41);
  Board other = now;
  testing::put(other, "G5", 'O');
  const std::string file =
      raw(now, "D1", "10,1") + raw(now, "D1", "10,1") + raw(now, "C2", "-7,1") + raw(other, "D1", "50,1") +
      raw(shorter, "D1", "50,1") + raw(text(now) + " ", "D1", "50,1") + raw(now, "d1", "50,1") +
      raw(now, "H1", "50,1") + raw(now, "A7", "50,1") + raw(now, "", "50,1") + raw(now, "D2", "3,5") +
      raw(now, "E1", "4,1") + raw(now, "E1", "-4,1") + raw(other, "A1", "8,2");
  t.folder.write(kFileX, file);
  t.game.board_string = now;
  t.game.move_score[side_x][3] = 100;  // A4: added to, never cleared
  score_learning_file_x(t.game);
  MoveScoreTable expected{};
  expected[3] = 100;
  expected[18] = 20;  // D1
  expected[13] = -7;  // C2
  expected[19] = 3;   // D2, filled on this board: still scored, count ignored
  EXPECT_EQ(t.game.move_score[side_x], expected);
  EXPECT_EQ(t.game.move_score[side_o], MoveScoreTable{});
  EXPECT_EQ(t.game.record_board[side_x], text(other));
  EXPECT_EQ(t.game.record_cell[side_x], "A1");
  EXPECT_EQ(t.game.record_weight[side_x], 8);
  EXPECT_EQ(t.game.record_count[side_x], 2);
  EXPECT_EQ(t.game.learning_file_name[side_x], kFileX);
}

TEST(LearningLookup, MissingOrEmptyFileChangesNothing) {
  TestGame t;
  t.game.board_string = board_with({{"D1", 'X'}});
  t.game.record_cell[side_o] = "keep";
  score_learning_file_o(t.game);
  EXPECT_EQ(t.game.learning_file_name[side_o], kFileO);
  EXPECT_EQ(t.game.record_cell[side_o], "keep");
  EXPECT_FALSE(t.folder.exists(kFileO));
  t.folder.write(kFileO, "");
  score_learning_file_o(t.game);
  EXPECT_EQ(t.game.record_cell[side_o], "keep");
  EXPECT_EQ(t.game.move_score[side_o], MoveScoreTable{});
}

TEST(LearningLookup, AnyBoardTextIsComparedWhole) {
  // A record's board text is compared byte for byte with the game's board:
  // one that no game makes (lower case, cut short) matches none, and is
  // still kept as the last record.
  TestGame t;
  const Board xo = board_with({{"A1", 'X'}, {"A2", 'O'}});
  const std::string odd = "xo" + std::string(40, ' ');
  t.folder.write(kFileX, raw(odd, "A1", "4,1") + raw(xo, "A1", "16,1") + raw(kEmpty, "A1", "9,1") +
                             raw("short", "B1", "2,1"));
  t.game.board_string = xo;
  score_learning_file_x(t.game);
  EXPECT_EQ(t.game.move_score[side_x][0], 16);
  t.game.board_string = kEmpty;
  t.game.move_score[side_x].fill(0);
  score_learning_file_x(t.game);
  EXPECT_EQ(t.game.move_score[side_x][0], 9);
  EXPECT_EQ(t.game.move_score[side_x][6], 0);
  EXPECT_EQ(t.game.record_cell[side_x], "B1");
}

// The log's lookup and the turn's on one board and an unchanged file read
// the index once; a change to the file between them is seen, and a new game,
// which empties the kept record, has it kept again.
TEST(LearningLookup, OneBoardIsLookedUpOnceWhileItsFileStaysTheSame) {
  TestGame t;
  testing::CoarseStampTimes times(1);
  times.ahead_ns = std::int64_t{3600} * 1'000'000'000;  // every stamp long settled
  learning_cache_of(t.game).set_stamp_times(times);
  const Board now = board_with({{"D1", 'X'}});
  t.folder.write(kFileX, raw(now, "D1", "10,1"));
  t.game.board_string = now;
  const LearningFileIndex& index = learning_cache_of(t.game).for_file(t.folder.path() / kFileX);
  EXPECT_EQ(learned_weights(t.game, side_x)[18], 10);
  const std::uint64_t state = index.state();
  EXPECT_EQ(learned_weights(t.game, side_x)[18], 10);
  EXPECT_EQ(index.state(), state);

  t.folder.write(kFileX, raw(now, "D1", "10,1") + raw(now, "D1", "5,1") + raw(now, "E1", "1,3"));
  EXPECT_EQ(learned_weights(t.game, side_x)[18], 15);
  EXPECT_NE(index.state(), state);
  EXPECT_EQ(t.game.record_cell[side_x], "E1");

  reset_game_state(t.game);
  t.game.board_string = now;
  EXPECT_EQ(learned_weights(t.game, side_x)[18], 15);
  EXPECT_EQ(t.game.record_cell[side_x], "E1");
  EXPECT_EQ(t.game.record_count[side_x], 3);
}

TEST(LearningLookup, SumsWrapAroundOutsideTheRange) {
  TestGame t;
  const Board now = board_with({{"A1", 'O'}});
  t.folder.write(kFileO, raw(now, "B1", "9223372036854775807,9223372036854775807") + raw(now, "B1", "1,1") +
                             raw(now, "C1", "-9223372036854775808,1"));
  t.game.board_string = now;
  t.game.move_score[side_o][12] = -1;
  score_learning_file_o(t.game);
  EXPECT_EQ(t.game.move_score[side_o][6], std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(t.game.move_score[side_o][12], std::numeric_limits<std::int64_t>::max());
  count_learning_file_o(t.game);
  EXPECT_EQ(t.game.learn_total, std::numeric_limits<std::int64_t>::min() + 1);
}

// --- Count ------------------------------------------------------------------

TEST(LearningCount, SumsTheCountFieldsAndStartsFromZeroEachTime) {
  TestGame t;
  const Board b = board_with({{"C3", 'X'}});
  t.folder.write(kFileX, raw(b, "D1", "1,1") + raw(b, "D1", "1,1") + raw(b, "E1", "-3,5") + quoted(b) +
                             ",\"F1\",2,1");  // last line without its line end
  count_learning_file_x(t.game);
  EXPECT_EQ(t.game.learn_total, 8);
  EXPECT_EQ(t.game.record_cell[side_x], "F1");
  EXPECT_EQ(t.game.record_weight[side_x], 2);
  count_learning_file_x(t.game);
  EXPECT_EQ(t.game.learn_total, 8);
  count_learning_file_o(t.game);  // missing: 0, buffers cleared
  EXPECT_EQ(t.game.learn_total, 0);
  EXPECT_EQ(t.game.record_board[side_o], "");
  EXPECT_EQ(t.game.record_count[side_o], 0);
  EXPECT_EQ(t.game.learning_file_name[side_o], kFileO);
}

TEST(LearningCount, AfterASavedWinBothFilesHoldTheRunsOfBothSides) {
  TestGame t;
  play(t.game, {"D1", "D2", "C1", "C2", "E1", "F1", "B1"}, side_x);
  save_win(t.game, side_x);
  count_learning_file_x(t.game);
  EXPECT_EQ(t.game.learn_total, 17);
  EXPECT_EQ(t.game.record_cell[side_x], "D2");
  EXPECT_EQ(t.game.record_weight[side_x], -1);
  count_learning_file_o(t.game);
  EXPECT_EQ(t.game.learn_total, 17);
}

// --- Damaged files ------------------------------------------------------------

// A line in the writers' form is read the short way; every line near that
// form must read exactly as the general field reading reads it, or not at
// all, whichever way it goes.
TEST(LearningRecordLine, TheWritersFormReadsAsTheGeneralReadingReadsIt) {
  const std::string b = text(board_with({{"D1", 'X'}, {"E1", 'O'}}));
  const std::string q = "\"" + b + "\"";
  std::string quote_inside = b;
  quote_inside[20] = '"';
  struct Case {
    std::string line;
    bool short_way;  // read the short way
  };
  const Case cases[] = {
      {q + ",\"D1\",5,1", true},
      {q + ",\"G6\",-61,1", true},
      {q + ",\"A1\",-0,007", true},
      {q + ",\"A1\",999999999999999999,1", true},               // 18 digits
      {q + ",\"A1\",9223372036854775807,1", false},             // 19 digits
      {q + ",\"A1\",-9223372036854775808,1", false},
      {q + ",\"A1\",9223372036854775808,1", false},             // out of range: no record
      {q + ",\"A1\",+5,1", false},
      {q + ",\"A1\",5,-1", false},
      {q + ",\"A1\",5,1 ", false},
      {q + ",\"A1\",5,", false},
      {q + ",\"a1\",5,1", false},                               // no cell: counts, adds nowhere
      {q + ",\"H1\",5,1", false},
      {q + ",\"A\"\",5,1", false},
      {"\"" + quote_inside + "\",\"A1\",5,1", false},           // the board ends at the quote
      {"\"" + std::string(41, ' ') + "Y\",\"A1\",5,1", false},  // no board: counts, adds nowhere
      {"\"" + b + "\",\"A1\",5,1,2", false},
  };
  for (const Case& c : cases) {
    const auto quick = learning_record_detail::written_record(c.line);
    const auto general = learning_record_detail::general_record(c.line);
    const auto read = parse_learning_record(c.line);
    EXPECT_EQ(quick.has_value(), c.short_way) << c.line;
    ASSERT_EQ(read.has_value(), general.has_value()) << c.line;
    if (!read) continue;
    EXPECT_EQ(read->board, general->board) << c.line;
    EXPECT_EQ(read->cell, general->cell) << c.line;
    EXPECT_EQ(read->weight, general->weight) << c.line;
    EXPECT_EQ(read->count, general->count) << c.line;
    EXPECT_EQ(read->board_key, board_key(read->board)) << c.line;
    EXPECT_EQ(read->cell_index, cell_named(read->cell)) << c.line;
  }
  const auto plain = parse_learning_record(q + ",\"A1\",-0,007");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->weight, 0);
  EXPECT_EQ(plain->count, 7);
}

struct Damage {
  const char* what;
  std::string bytes;   // placed between two good records
  std::int64_t d1;     // what the damaged part adds to D1
  std::int64_t count;  // what it adds to the count
};

TEST(LearningDamage, ABadRecordAddsNothingAndTheNextLineStillCounts) {
  const Board board = board_with({{"D1", 'X'}, {"E1", 'O'}});
  const std::string b = text(board);
  const std::string q = quoted(board);
  const std::vector<Damage> cases = {
      {"empty lines", "\r\n\r\n\n\r", 0, 0},
      {"blanks only", "   \r\n", 0, 0},
      {"cut short", q + ",\"D1\",5\r\n", 0, 0},
      {"cut in the board", "\"" + b.substr(0, 20) + "\r\n", 0, 0},
      {"too few fields", q + ",\"D1\"\r\n", 0, 0},
      {"too many fields", q + ",\"D1\",5,1,1\r\n", 0, 0},
      {"weight not a number", q + ",\"D1\",five,1\r\n", 0, 0},
      {"weight empty", q + ",\"D1\",,1\r\n", 0, 0},
      {"weight with a fraction", q + ",\"D1\",5.5,1\r\n", 0, 0},
      {"count not a number", q + ",\"D1\",5,x\r\n", 0, 0},
      {"weight too large", q + ",\"D1\",9223372036854775808,1\r\n", 0, 0},
      {"weight too small", q + ",\"D1\",-9223372036854775809,1\r\n", 0, 0},
      {"count too large", q + ",\"D1\",5,99999999999999999999\r\n", 0, 0},
      {"byte 26 in a line", q + ",\"D1\",5\x1a,1\r\n", 0, 0},
      {"byte 26 ends a whole record", q + ",\"D1\",5,1\x1a", 5, 1},
      {"unclosed quote", "\"" + b + ",\"D1\",5,1\r\n", 0, 0},
      {"very long line", q + ",\"D1\",5,1" + std::string(100000, ' ') + "x\r\n", 0, 0},
      {"line longer than a read", std::string(3 << 20, 'Z') + "\r\n", 0, 0},
      {"binary bytes", std::string("\0\xff\x01\"\x80,\x00,", 9) + "\r\n", 0, 0},
      {"binary in the board", "\"" + b.substr(0, 41) + std::string(1, '\0') + "\",\"D1\",5,1\r\n", 0, 1},
      {"blanks the readers allow", "  " + q + "  ,  \"D1\"  , 5 , 1 \r\n", 5, 1},
      {"bare fields", "\t" + b.substr(0, 41) + "X" + " ,D1 ,+5,1\r\n", 0, 1},
      {"lone line ends", q + ",\"D1\",5,1\r" + q + ",\"D1\",5,1\n" + q + ",\"D1\",5,1\n\r", 15, 3},
  };
  for (const Damage& c : cases) {
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{61}}) {
      TestGame t;
      const std::string file = raw(b, "D1", "100,1") + c.bytes + raw(b, "D1", "1000,1");
      t.folder.write(kFileX, file);
      learning_cache_of(t.game).for_file(t.folder.path() / kFileX).set_chunk_size(chunk);
      t.game.board_string = board;
      score_learning_file_x(t.game);
      EXPECT_EQ(t.game.move_score[side_x][18], 1100 + c.d1) << c.what << " chunk " << chunk;
      EXPECT_EQ(t.game.record_weight[side_x], 1000) << c.what;
      count_learning_file_x(t.game);
      EXPECT_EQ(t.game.learn_total, 2 + c.count) << c.what << " chunk " << chunk;
    }
  }
}

TEST(LearningDamage, AWholeRecordAtTheEndOfADamagedFileStillCounts) {
  TestGame t;
  const Board b = board_with({{"A1", 'X'}});
  t.folder.write(kFileX, raw(b, "A2", "3,1") + quoted(b) + ",\"A2\",4,1");
  t.game.board_string = b;
  score_learning_file_x(t.game);
  EXPECT_EQ(t.game.move_score[side_x][1], 7);
  t.folder.write(kFileX, raw(b, "A2", "3,1") + quoted(b) + ",\"A2\",4,");
  score_learning_file_x(t.game);
  EXPECT_EQ(t.game.move_score[side_x][1], 10);
}

// --- The index against the file -----------------------------------------------

MoveScoreTable lookup(Game& g, Side side, const Board& board) {
  g.board_string = board;
  g.move_score[side].fill(0);
  score_learning_file(g, side);
  return g.move_score[side];
}

// Random games saved as wins, as the game saves them.
std::vector<Board> save_random_games(Game& g, std::mt19937& rng, int games) {
  std::vector<Board> boards;
  for (int n = 0; n < games; ++n) {
    Board board = kEmpty;
    std::vector<std::string> moves;
    const int length = 7 + static_cast<int>(rng() % 30);
    for (int k = 0; k < length; ++k) {
      std::vector<int> open;
      for (int c = 0; c < 7; ++c) {
        for (int r = 1; r <= 6; ++r) {
          const int i = cell_index(c, r);
          if (!has_cell(board.filled(), i)) {
            open.push_back(i);
            break;
          }
        }
      }
      const int i = open[rng() % open.size()];
      board.x |= cell_bit(i);
      moves.emplace_back(cell_name(i));
    }
    const auto b = play(g, moves, (rng() % 2) ? side_x : side_o);
    boards.insert(boards.end(), b.begin() + 1, b.end() - 1);
    save_win(g, (length % 2) ? side_x : side_o);
  }
  return boards;
}

// Changes X's file by hand in place, same size: one weight's first digit.
// Returns the new text.
std::string edit_a_digit(TestGame& t) {
  std::string text = t.folder.read(kFileX);
  const std::size_t comma = text.find("\",", 45) + 2;
  text[comma] = text[comma] == '9' ? '8' : '9';
  t.folder.write(kFileX, text);
  return text;
}

// One file has one index however its folder is written, so that the lookup
// of every move finds the index already built instead of building another.
TEST(LearningCache, OneIndexPerFileHoweverItsFolderIsWritten) {
  LearningCache cache;
  const std::filesystem::path name = "RORUZO8Z8UDOZ1.TXT";
  for (const std::filesystem::path folder : {"dir", "dir/", "", "/", "./"}) {
    LearningFileIndex& first = cache.file_in(folder, name.native()).index;
    EXPECT_EQ(&cache.file_in(folder, name.native()).index, &first) << folder;
    EXPECT_EQ(&cache.for_file(folder / name), &first) << folder;
    EXPECT_EQ(cache.file_in(folder, name.native()).path, folder / name) << folder;
  }
}

TEST(LearningIndex, StaysTheFileAsItIsNow) {
  TestGame t;
  std::mt19937 rng(7);
  auto boards = save_random_games(t.game, rng, 30);
  const auto path_x = t.folder.path() / kFileX;
  const auto check = [&](const char* when) {
    for (std::size_t i = 0; i < boards.size(); i += 5) {
      for (const Board& b : {boards[i], boards[i].swapped()}) {
        ASSERT_EQ(lookup(t.game, side_x, b), plain_lookup(path_x, b)) << when << " board " << i;
      }
    }
  };
  check("first");
  check("unchanged");
  // The game's own appends.
  const auto more = save_random_games(t.game, rng, 5);
  boards.insert(boards.end(), more.begin(), more.end());
  check("after the game's appends");
  const std::string text = edit_a_digit(t);
  check("edited in place");
  // Appended by hand.
  t.folder.write(kFileX, text + raw(boards[3], "G6", "77,1"));
  check("appended by hand");
  // Replaced by another file, and cut short.
  const auto other = t.folder.path() / "other.txt";
  { std::ofstream(other, std::ios::binary) << text.substr(0, text.size() / 2); }
  std::filesystem::rename(other, path_x);
  check("replaced");
  // Removed: nothing is added.
  std::filesystem::remove(path_x);
  EXPECT_EQ(lookup(t.game, side_x, boards[0]), MoveScoreTable{});
}

// Another program's writes in place, each right after a lookup (well within
// one tick of any file clock) and leaving the size as it was: the next lookup
// still sees every one, for the whole index and for the one-board search, on
// this system's file times and on coarse ones whose every change in the test
// carries the same time.
TEST(LearningIndex, ChangesInTheSameInstantWithTheSameSizeAreSeen) {
  testing::CoarseStampTimes coarse(std::int64_t{1000} * 1000000000);
  for (const bool coarse_times : {false, true}) {
    for (const bool whole : {true, false}) {
      TestGame t;
      std::mt19937 rng(3);
      const auto boards = save_random_games(t.game, rng, 10);
      // A game of a later run, which finds the file as another program's.
      Game game{t.platform};
      if (coarse_times) learning_cache_of(game).set_stamp_times(coarse);
      const auto path_x = t.folder.path() / kFileX;
      const Board b = boards[4];
      if (whole) lookup(game, side_x, boards[1]);
      std::string text = t.folder.read(kFileX);
      for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b)) << coarse_times << whole << round;
        // A weight of a record of b, or of any record, has its first digit changed.
        std::size_t at = text.find(quoted(b) + ",", (round * 997) % text.size());
        if (at == std::string::npos) at = text.find(quoted(b) + ",");
        const std::size_t digit = at + 50;
        text[digit] = text[digit] == '1' ? '2' : '1';
        std::fstream file(path_x, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(digit));
        file.put(text[digit]);
      }
      EXPECT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b));
    }
  }
}

// Where file times are coarse, the stamp after the game's own append is
// never settled right away; the append is trusted all the same, being made
// under the lock from a stamp the index knew, so lookups read on from the
// old end and never read the file from its start again.
TEST(LearningIndex, TheGamesOwnAppendsAreReadOnWhateverTheClock) {
  constexpr std::int64_t kMs = 1000000;
  for (const std::int64_t tick : {4 * kMs, 1000 * kMs}) {
    TestGame t;
    testing::CoarseStampTimes coarse(tick);
    learning_cache_of(t.game).set_stamp_times(coarse);
    std::mt19937 rng(11);
    auto boards = save_random_games(t.game, rng, 20);
    const auto path_x = t.folder.path() / kFileX;
    // The file as a player's folder holds it, last written long ago.
    coarse.ahead_ns = 3600 * 1000 * kMs;
    ASSERT_EQ(lookup(t.game, side_x, boards[5]), plain_lookup(path_x, boards[5]));
    ASSERT_EQ(lookup(t.game, side_x, boards[9]), plain_lookup(path_x, boards[9]));
    coarse.ahead_ns = 0;
    const LearningFileIndex& index = learning_cache_of(t.game).for_file(path_x);
    const std::uint64_t readings = index.readings();
    for (int game = 0; game < 6; ++game) {
      const auto more = save_random_games(t.game, rng, 1);
      for (const Board& b : {more[more.size() / 2], boards[static_cast<std::size_t>(game) * 7]}) {
        ASSERT_EQ(lookup(t.game, side_x, b), plain_lookup(path_x, b)) << tick << " game " << game;
      }
    }
    EXPECT_EQ(index.readings(), readings) << tick;
  }
  // The file that the game's first append makes, empty when it was locked:
  // it is never read from its start either.
  TestGame t;
  testing::CoarseStampTimes coarse(4 * kMs);
  learning_cache_of(t.game).set_stamp_times(coarse);
  std::mt19937 rng(12);
  const auto path_x = t.folder.path() / kFileX;
  for (int game = 0; game < 6; ++game) {
    const Board b = save_random_games(t.game, rng, 1)[0];
    ASSERT_EQ(lookup(t.game, side_x, b), plain_lookup(path_x, b)) << game;
  }
  EXPECT_EQ(learning_cache_of(t.game).for_file(path_x).readings(), 0u);
}

// After a change by another program the index cannot vouch for a reading
// taken within the margin, and reads the file again; the game's own appends
// meanwhile do not put that off, so that once the margin after the other
// program's change has passed, one reading settles the index however often
// the game appends.
TEST(LearningIndex, ReadingsAfterAnotherProgramsChangeEndWithinTheMargin) {
  TestGame t;
  testing::CoarseStampTimes coarse(4000000);  // a margin of 18 ms
  learning_cache_of(t.game).set_stamp_times(coarse);
  std::mt19937 rng(19);
  const auto boards = save_random_games(t.game, rng, 20);
  const auto path_x = t.folder.path() / kFileX;
  { std::ofstream(path_x, std::ios::binary | std::ios::app) << raw(boards[1], "G6", "5,1"); }
  const LearningFileIndex& index = learning_cache_of(t.game).for_file(path_x);
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t late_readings = 0;
  for (int game = 0, late_games = 0; late_games < 10; ++game) {
    const std::uint64_t readings = index.readings();
    const bool late = std::chrono::steady_clock::now() - start > std::chrono::milliseconds(40);
    const Board b = save_random_games(t.game, rng, 1)[0];
    ASSERT_EQ(lookup(t.game, side_x, b), plain_lookup(path_x, b)) << game;
    if (late) {
      late_readings += index.readings() - readings;
      ++late_games;
    }
  }
  EXPECT_LE(late_readings, 1u);
}

// Another program holds the file's lock and rewrites it in place, at the
// same size, while the game waits to append: the game's stamps are taken
// once it holds the lock, so the rewrite does not pass for the game's own
// and the next lookup sees it.
TEST(LearningIndex, ARewriteUnderTheLockWhileTheGameWaitsIsSeen) {
  // Times as coarse as this kernel's coarse clock, whatever the filesystem.
  const std::int64_t tick = platform::coarse_tick_ns();
  const auto margin = std::chrono::nanoseconds(platform::racy_margin_ns(platform::ChangeTimes::coarse, tick));
  int waited = 0;
  for (int attempt = 0; attempt < 5 && waited == 0; ++attempt) {
    TestGame t;
    testing::CoarseStampTimes times(tick);
    learning_cache_of(t.game).set_stamp_times(times);
    std::mt19937 rng(13 + static_cast<unsigned>(attempt));
    const auto boards = save_random_games(t.game, rng, 20);
    const auto path_x = t.folder.path() / kFileX;
    // The file settles, as a player's does between two series.
    std::this_thread::sleep_for(margin + std::chrono::milliseconds(5));
    for (const std::size_t i : {std::size_t{2}, std::size_t{30}}) {
      ASSERT_EQ(lookup(t.game, side_x, boards[i]), plain_lookup(path_x, boards[i]));
    }
    const int other = ::open(path_x.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<bool> finished{false};
    std::thread game([&] {
      save_random_games(t.game, rng, 1);
      finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Every weight of boards[2]'s records gets a new first digit.
    std::string text = t.folder.read(kFileX);
    const std::string key = quoted(boards[2]) + ",";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      char& digit = text[at + 50];
      digit = digit == '1' ? '2' : '1';
    }
    ASSERT_EQ(::pwrite(other, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    // A game that gave up on the lock meanwhile did not wait as meant.
    if (!finished) ++waited;
    ::flock(other, LOCK_UN);
    ::close(other);
    game.join();
    for (const std::size_t i : {std::size_t{2}, std::size_t{30}}) {
      EXPECT_EQ(lookup(t.game, side_x, boards[i]), plain_lookup(path_x, boards[i])) << i;
    }
  }
  EXPECT_GT(waited, 0) << "the game never waited for the lock";
}

// The game's append as the index is told of it, with the stamps of the
// locked file taken just before and just after the game's write, while
// another program that ignores the lock changes the file between the two:
// the append is trusted, and read on from the old end, only when the file
// grew by exactly what the game wrote; else the next lookup reads the file
// anew. Times coarse enough for no stamp to tell the changes apart, and a
// clock that trusts every stamp taken.
TEST(LearningIndex, AnAppendIsTrustedOnlyWhenTheFileIsTheSizeTheGameLeftIt) {
  struct Meanwhile {
    const char* what;
    std::function<std::string(const std::string& text, const std::vector<Board>& boards)> rewrite;
    bool trusted;
  };
  // Every weight of boards[2]'s records gets a new first digit.
  const auto edited = [](std::string text, const std::vector<Board>& boards) {
    const std::string key = quoted(boards[2]) + ",";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      char& digit = text[at + 50];
      digit = digit == '1' ? '2' : '1';
    }
    return text;
  };
  const Meanwhile cases[] = {
      {"nothing", [](const std::string& text, const std::vector<Board>&) { return text; }, true},
      {"a record appended",
       [](const std::string& text, const std::vector<Board>& boards) {
         return text + raw(boards[2], "G6", "5,1");
       },
       false},
      {"rewritten a record shorter",
       [&](const std::string& text, const std::vector<Board>& boards) {
         return edited(text.substr(text.find('\n') + 1), boards);
       },
       false},
      {"rewritten a record longer",
       [&](const std::string& text, const std::vector<Board>& boards) {
         return raw(boards[2], "A1", "7,1") + edited(text, boards);
       },
       false},
  };
  for (const Meanwhile& meanwhile : cases) {
    SCOPED_TRACE(meanwhile.what);
    TestGame t;
    testing::CoarseStampTimes times(std::int64_t{1000} * 1000000000);
    times.ahead_ns = std::int64_t{3600} * 1000000000;
    learning_cache_of(t.game).set_stamp_times(times);
    std::mt19937 rng(53);
    const auto boards = save_random_games(t.game, rng, 20);
    const auto path_x = t.folder.path() / kFileX;
    LearningFileIndex& index = learning_cache_of(t.game).for_file(path_x);
    ASSERT_TRUE(index.refresh(path_x));
    const auto before = platform::stat_file(path_x);
    const std::string records = raw(boards[2], "B1", "3,1") + raw(boards[30], "C1", "-4,1");
    { std::ofstream(path_x, std::ios::binary | std::ios::app) << records; }
    t.folder.write(kFileX, meanwhile.rewrite(t.folder.read(kFileX), boards));
    index.appended(before, platform::stat_file(path_x), records.size(), true);
    const std::uint64_t readings = index.readings();
    for (const std::size_t i : {std::size_t{2}, std::size_t{30}}) {
      EXPECT_EQ(lookup(t.game, side_x, boards[i]), plain_lookup(path_x, boards[i])) << i;
    }
    EXPECT_EQ(index.readings() - readings, meanwhile.trusted ? 0u : 1u);
  }
}

// Filesystems whose real change times are coarse, where they can be
// mounted: two versions of the file of the same size, written within one
// tick of each other, are both seen.
TEST(LearningIndex, SameSizeVersionsOnCoarseFilesystemsAreSeen) {
  std::string not_mounted;
  for (const std::string type : {"ext2", "ramfs"}) {
    testing::MountedFolder folder(type);
    if (!folder.mounted()) {
      not_mounted += folder.why_not() + "; ";
      continue;
    }
    testing::FakeBackend backend({}, 0);
    platform::Platform platform{backend, folder.path()};
    std::mt19937 rng(17);
    Game writer{platform};
    const auto boards = save_random_games(writer, rng, 10);
    // A game of a later run, which finds the file as another program's.
    Game game{platform};
    const auto path_x = folder.path() / kFileX;
    const Board b = boards[3];
    std::ifstream in(path_x, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t digit = text.find(quoted(b) + ",") + 50;
    for (int round = 0; round < 30; ++round) {
      ASSERT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b)) << type << " round " << round;
      text[digit] = text[digit] == '1' ? '2' : '1';
      std::fstream file(path_x, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(digit));
      file.put(text[digit]);
    }
    EXPECT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b)) << type;
  }
  if (!not_mounted.empty()) GTEST_SKIP() << not_mounted;
}

// A stamp shows every later change for good when it was taken more than the
// racy margin after both of the file's times; while a time lies more than
// the margin ahead of the clock, until the clock comes that near it; and not
// at all when a time lies within the margin of the stamp.
TEST(FileStamp, TrustedOnlyWhileNoLaterChangeCanCarryItsTimes) {
  constexpr std::int64_t kForever = platform::kTrustedForever, kNever = platform::kNotTrusted;
  constexpr std::int64_t kSecond = 1000000000, kLongAhead = INT64_MAX / 2;
  struct Case {
    std::int64_t modified, changed, taken, margin, until;
    bool this_clock = true;
  };
  const Case cases[] = {
      {100, 100, 200, 50, kForever},
      {100, 150, 200, 50, kNever},
      {160, 100, 200, 50, kNever},
      {100, 100, 150, 50, kNever},
      {100, 100, 101, 0, kForever},
      {100, 100, 100, 0, kNever},
      {0, 1 * kSecond, 5 * kSecond / 2, 2 * kSecond, kNever},
      {0, 1 * kSecond, 3 * kSecond + 1, 2 * kSecond, kForever},
      // Times ahead of the clock: one or both, near or far.
      {300, 100, 200, 50, 250},
      {100, 300, 200, 50, 250},
      {400, 300, 200, 50, 250},
      {250, 100, 200, 50, kNever},
      {251, 100, 200, 50, 201},
      {kLongAhead, 100, 200, 50, kLongAhead - 50},
      // Ahead, but the other time lies within the margin: a second change
      // could still carry both.
      {300, 180, 200, 50, kNever},
      // Stamped by another machine's clock, which may run ahead of this one:
      // times ahead prove nothing there.
      {300, 100, 200, 50, kNever, false},
      {100, 100, 200, 50, kForever, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::trusted_until_ns(c.modified, c.changed, c.taken, c.margin, c.this_clock), c.until)
        << c.modified << " " << c.changed << " " << c.taken << " " << c.margin;
  }
}

// The last whole record of the file, read the plain way ("" when none).
std::string plain_last(const std::filesystem::path& path) {
  std::string last;
  read_learning_records(path, 4096, [&](const LearningRecord& r) {
    last = learning_record_line(r.board, r.cell, r.weight, r.count);
  });
  return last;
}

std::string last_of(const LearningFileIndex& index) {
  const auto r = index.last_record();
  return r ? learning_record_line(r->board, r->cell, r->weight, r->count) : "";
}

TEST(LearningBoardSearch, OneBoardStaysTheFileAsItIsNowUntilAnotherBoardIsAsked) {
  for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{61}}) {
    TestGame t;
    std::mt19937 rng(5);
    const auto boards = save_random_games(t.game, rng, 30);
    // A game of a later run, which finds the file made.
    Game game{t.platform};
    const auto path_x = t.folder.path() / kFileX;
    LearningFileIndex& index = learning_cache_of(game).for_file(path_x);
    index.set_chunk_size(chunk);
    const Board b = boards[6];
    const auto check = [&](const char* when) {
      ASSERT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b)) << when << " chunk " << chunk;
      const Text& rb = game.record_board[side_x];
      if (!rb.empty()) {
        EXPECT_EQ(learning_record_line(rb, game.record_cell[side_x], game.record_weight[side_x],
                                       game.record_count[side_x]),
                  plain_last(path_x))
            << when;
      }
      EXPECT_EQ(index.boards(), 0u) << when << ": the one board is answered without the whole index";
    };
    check("first");
    check("unchanged");
    save_random_games(game, rng, 3);
    check("after the game's appends");
    const std::string text = edit_a_digit(t);
    check("edited in place");
    t.folder.write(kFileX, text + raw(b, "G6", "77,1") + quoted(b) + ",\"A1\",5");
    check("appended by hand, a line cut short");
    t.folder.write(kFileX, text.substr(0, text.size() / 3));
    check("cut short");
    // Another board has the whole file indexed, which then serves both.
    EXPECT_EQ(lookup(game, side_x, boards[2]), plain_lookup(path_x, boards[2]));
    EXPECT_GT(index.boards(), 0u);
    EXPECT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b));
  }
}

// A game whose X file holds the runs of `games` random saved wins.
struct FileOfGames {
  FileOfGames(unsigned seed, int games)
      : rng(seed),
        boards(save_random_games(t.game, rng, games)),
        text(t.folder.read(kFileX)),
        path(t.folder.path() / kFileX) {}
  TestGame t;
  std::mt19937 rng;
  std::vector<Board> boards;
  std::string text;
  std::filesystem::path path;
};

// The whole index built by several threads, each from its own stretch of the
// file, gives what one reader of the whole file gives: records, damaged and
// over-long lines fall at and across every kind of stretch boundary.
TEST(LearningIndex, ThreadsSplittingTheFileAnywhereGiveThePlainReadersSums) {
  FileOfGames f(17, 12);
  TestGame& t = f.t;
  const auto& boards = f.boards;
  const std::string& games = f.text;
  const auto& path_x = f.path;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"game-written lines", games},
      {"junk lines between",
       games.substr(0, games.size() / 3) + "x,y\r\n\r\n\n" + games.substr(games.size() / 3)},
      {"an over-long line in the middle",
       games.substr(0, games.size() / 2) + std::string(9000, 'Z') + "\r\n" + games.substr(games.size() / 2)},
      {"a line longer than a stretch", games + std::string(games.size() * 2, '\0') + "\r\n" + games},
      {"no line end at all", std::string(20000, '\0')},
      {"stretches shorter than a record's longest line, one inside a junk line",
       raw(boards[0], "A1", "3,1") + std::string(300, 'Z') + "\r\n" + raw(boards[3], "B1", "4,1") +
           raw(boards[6], "C1", "5,1")},
      {"a last record without a line end", games + raw(boards[2], "C3", "9,2").substr(0, 53 + 2)},
      {"a record cut short at the end", games + raw(boards[2], "C3", "9,2").substr(0, 30)},
  };
  for (const Case& c : cases) {
    t.folder.write(kFileX, c.bytes);
    for (const unsigned threads : {1u, 2u, 3u, 5u, 8u}) {
      for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{61}}) {
        SCOPED_TRACE(std::string(c.what) + " threads " + std::to_string(threads) + " chunk " +
                     std::to_string(chunk));
        LearningFileIndex index;
        index.set_threads(threads);
        index.set_chunk_size(chunk);
        ASSERT_TRUE(index.refresh(path_x));
        std::uint64_t total = 0;
        read_learning_records(path_x, 4096,
                              [&](const LearningRecord& r) { total += static_cast<std::uint64_t>(r.count); });
        EXPECT_EQ(index.count_total(), static_cast<std::int64_t>(total));
        EXPECT_EQ(last_of(index), plain_last(path_x));
        for (std::size_t i = 0; i < boards.size(); i += 3) {
          MoveScoreTable scores{};
          index.add_weights(boards[i], scores);
          ASSERT_EQ(scores, plain_lookup(path_x, boards[i])) << "board " << i;
        }
      }
    }
  }
}

// The index holds what the file's records hold, whatever the file's length:
// 64 MiB of NUL bytes (a sparse file) around a few records cost no more
// memory than those records alone.
TEST(LearningIndex, MemoryFollowsTheRecordsNotTheFileLength) {
  FileOfGames f(23, 2);
  const std::string& records = f.text;
  const auto& path_x = f.path;
  LearningFileIndex small;
  ASSERT_TRUE(small.refresh(path_x));
  std::filesystem::resize_file(path_x, records.size() + (std::size_t{64} << 20));
  { std::ofstream(path_x, std::ios::binary | std::ios::app) << "\r\n" << records; }
  LearningFileIndex large;
  ASSERT_TRUE(large.refresh(path_x));
  EXPECT_EQ(large.boards(), small.boards());
  EXPECT_LE(large.bytes(), small.bytes());
  EXPECT_EQ(large.count_total(), 2 * small.count_total());
}

TEST(LearningBoardSearch, FindsTheBoardOnlyWhereTheLineReaderWould) {
  const Board b = board_with({{"A1", 'X'}, {"B1", 'O'}, {"A2", 'X'}});
  const std::string q = quoted(b);
  const std::string junk_lines = [] {
    std::string j;
    while (j.size() < 70000) j += "x,\r\n";
    return j;
  }();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"the board as the cell", raw(b.swapped(), text(b), "5,1")},
      {"the board twice on a line", q + "," + q + ",5,1\r\n"},
      {"a bare board with blanks around", "\t " + text(b) + " ,D1,7,1\r\n"},
      {"a longer board", "\"" + text(b) + "X\",\"D1\",5,1\r\n"},
      {"a board inside a longer one", "\"O" + text(b) + "\",\"D1\",5,1\r\n"},
      {"a record at the end of an over-long line", std::string(5000, 'Z') + raw(b, "D1", "5,1")},
      {"a record at the end of a line longer than a block",
       raw(b, "C3", "9,2") + std::string(70000, 'Z') + raw(b, "D1", "5,1")},
      {"an over-long line holding the board", q + std::string(100000, ' ') + ",\"D1\",5,1\r\n"},
      {"a good record ending without a line end", raw(b, "C3", "9,2") + q + ",\"D1\",6,1"},
      {"damaged lines after the last record", raw(b, "C3", "9,2") + junk_lines},
      {"an over-long last line", raw(b, "C3", "9,2") + std::string(140000, 'y')},
      {"the last record across a block's start",
       raw(b, "C3", "9,2") + raw(b, "E1", "4,3") + std::string((1 << 16) - 30, '\n')},
      {"no whole record", "x\r\n" + std::string(70000, 'w')},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{61}, std::size_t{5}}) {
      TestGame t;
      t.folder.write(kFileX, raw(b, "D1", "100,1") + c.bytes);
      const auto path_x = t.folder.path() / kFileX;
      LearningFileIndex index;
      index.set_chunk_size(chunk);
      ASSERT_TRUE(index.refresh(path_x, b)) << c.what;
      MoveScoreTable scores{};
      index.add_weights(b, scores);
      EXPECT_EQ(scores, plain_lookup(path_x, b)) << c.what << " chunk " << chunk;
      EXPECT_EQ(last_of(index), plain_last(path_x)) << c.what << " chunk " << chunk;
    }
  }
}

// --- Another program's hands on the file ---------------------------------------

// Replaces the file at `path` by rename with a new file of the same bytes, as
// editors and sync tools do; the new file, open as the descriptor returned,
// is locked when `lock` says so.
int replace_by_rename(const std::filesystem::path& path, bool lock) {
  const std::filesystem::path copy = path.string() + ".new";
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  const int fd = ::open(copy.c_str(), O_RDONLY);
  if (lock) ::flock(fd, LOCK_EX);
  std::filesystem::rename(copy, path);
  return fd;
}

// Another program's change of X's file in place, of the same size: every
// weight of the records of `board` gets a new first digit.
void edit_weights_of(TestGame& t, const Board& board) {
  std::string text = t.folder.read(kFileX);
  const std::string key = quoted(board) + ",";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    char& digit = text[at + 50];
    digit = digit == '1' ? '2' : '1';
  }
  t.folder.write(kFileX, text);
}

// The clock of the lock wait, on which time passes only in sleeps, acting out
// another program that holds X's file's lock from the start: `at_sleep` is
// what it does at each of the game's sleeps (given their number), `at_look`
// at each look at the clock.
class OtherProgramClock : public platform::WaitClock {
 public:
  explicit OtherProgramClock(std::filesystem::path path) : path_(std::move(path)) {
    held_.push_back(::open(path_.c_str(), O_RDONLY));
    ::flock(held_.back(), LOCK_EX);
  }
  ~OtherProgramClock() override {
    for (const int fd : held_) ::close(fd);
  }
  std::function<void(OtherProgramClock&, int)> at_sleep;
  std::function<void(OtherProgramClock&)> at_look;

  std::int64_t now_ns() const override {
    if (at_look) at_look(const_cast<OtherProgramClock&>(*this));
    return now_;
  }
  void sleep_ns(std::int64_t ns) const override {
    now_ += ns;
    if (at_sleep) at_sleep(const_cast<OtherProgramClock&>(*this), ++sleeps_);
  }
  std::int64_t now() const { return now_; }
  // Replaces the file by rename with a copy, locked or not.
  void replace(bool lock) { held_.push_back(replace_by_rename(path_, lock)); }
  // Copies the file's first `bytes` (all of them by default) as it is now,
  // and later renames that copy over the file and lets the lock go, as a
  // sync tool does when its copy is made; it may hold on to the lock of the
  // copy, now the file.
  void take_copy(std::size_t bytes = std::string::npos) {
    std::ifstream in(path_, std::ios::binary);
    copy_.assign(std::istreambuf_iterator<char>(in), {});
    copy_.resize(std::min(bytes, copy_.size()));
  }
  void rename_copy(bool keep_lock) {
    const std::filesystem::path copy = path_.string() + ".copy";
    std::ofstream(copy, std::ios::binary) << copy_;
    let_go();
    held_.push_back(::open(copy.c_str(), O_RDONLY));
    if (keep_lock) ::flock(held_.back(), LOCK_EX);
    std::filesystem::rename(copy, path_);
  }
  void let_go() {
    for (const int fd : held_) ::flock(fd, LOCK_UN);
  }
  std::size_t replaced() const { return held_.size() - 1; }

 private:
  std::filesystem::path path_;
  std::string copy_;
  mutable std::int64_t now_ = 0;
  mutable int sleeps_ = 0;
  std::vector<int> held_;
};

// X's file after two random saved wins, and an index of its own for the
// appends of a test.
struct SavedFile {
  explicit SavedFile(unsigned seed) {
    std::mt19937 rng(seed);
    save_random_games(t.game, rng, 2);
    before = t.folder.read(kFileX);
  }
  std::string now() const { return t.folder.read(kFileX); }
  LearningAppend append(std::string_view records, const platform::WaitClock& clock) {
    return append_learning_records(t.game.files(), kFileX, index, records, clock);
  }
  LearningAppend confirm(const platform::WaitClock& clock = platform::steady_wait_clock()) {
    return confirm_learning_records(t.game.files(), kFileX, index, clock);
  }
  TestGame t;
  std::filesystem::path path = t.folder.path() / kFileX;
  std::string before;
  LearningFileIndex index;
};

// Another program holds X's file's lock while the game waits to append, and
// replaces the file by rename meanwhile; it lets the lock go within the
// game's wait, or not at all. Either way the game's records go to the file
// that the name holds.
TEST(LearningAppend, AFileReplacedDuringTheLockWaitLosesNoRecord) {
  for (const bool lets_go : {true, false}) {
    TestGame t;
    std::mt19937 rng(29);
    save_random_games(t.game, rng, 2);
    const auto path_x = t.folder.path() / kFileX;
    const std::string before = t.folder.read(kFileX);
    OtherProgramClock clock(path_x);
    clock.at_sleep = [&](OtherProgramClock& other, int sleeps) {
      if (sleeps == 1) other.replace(false);
      if (lets_go && sleeps == 5) other.let_go();
    };
    LearningFileIndex index;
    const std::string records = raw(kEmpty, "D1", "1,1") + raw(kEmpty, "C1", "-1,1");
    const LearningAppend done = append_learning_records(t.game.files(), kFileX, index, records, clock);
    EXPECT_EQ(done.error, 0) << lets_go;
    EXPECT_EQ(done.written, records.size()) << lets_go;
    EXPECT_EQ(t.folder.read(kFileX), before + records) << lets_go;
    EXPECT_GE(clock.now(), lets_go ? 4000000 : platform::kLockWaitNs - 1000000) << "the game did not wait";
  }
}

// A sync tool's replacing program, acted out: it holds the lock all through
// the game's wait, so that the game writes its records without it, and then
// renames over the file a copy made before the write, during it (cut inside
// the second record) or after it, or replaces nothing; it lets the lock go, or
// holds on to it. The next append, or the end of the series, looks in the
// file that the name then holds: the records found there count as saved, the
// others are written again ahead of what the append writes, and looked for
// once more. No record is lost, none stands twice.
TEST(LearningAppend, RecordsWrittenWithoutTheLockAreFoundOrWrittenAgain) {
  enum Copy { before_write, in_write, after_write, none };
  const char* const copy_names[] = {"copy before the write", "copy in the write", "copy after the write",
                                    "no copy"};
  const std::string first = raw(kEmpty, "D1", "1,1") + raw(kEmpty, "C1", "-1,1") + raw(kEmpty, "E1", "-2,1");
  const std::string next = raw(kEmpty, "B1", "3,1");
  const std::size_t one = raw(kEmpty, "D1", "1,1").size();
  const std::size_t cut = one + 20;
  for (const Copy copy : {before_write, in_write, after_write, none}) {
    for (const bool holds_on : {false, true}) {
      for (const bool series_end : {false, true}) {
        if (copy == none && !holds_on) continue;
        const std::string which = std::string(copy_names[copy]) + (holds_on ? ", holding on" : "") +
                                  (series_end ? ", at the end" : ", at the next append");
        SavedFile file(37);
        OtherProgramClock clock(file.path);
        if (copy == before_write) clock.take_copy();
        EXPECT_EQ(file.append(first, clock).lost, 0u) << which;
        EXPECT_EQ(file.now(), file.before + first) << which;
        if (copy == in_write) clock.take_copy(file.before.size() + cut);
        if (copy == after_write) clock.take_copy();
        if (copy != none) clock.rename_copy(holds_on);
        // The next look: without the lock once more where the program holds on.
        const LearningAppend later = series_end ? file.confirm(clock) : file.append(next, clock);
        clock.let_go();
        EXPECT_EQ(later.lost + file.confirm().lost, 0u) << which;
        EXPECT_TRUE(file.index.unconfirmed().empty()) << which;
        // A copy cut in the second record holds the first whole, which is not
        // written again; the cut line is ended before the others are.
        const std::string kept = copy == in_write ? first.substr(0, cut) + "\r\n" + first.substr(one) : first;
        EXPECT_EQ(file.now(), file.before + kept + (series_end ? "" : next)) << which;
      }
    }
  }
}

// The program holds the lock for ever and, in the last millisecond of every
// wait and after it, replaces the file by a locked copy at every look at the
// clock: records written without the lock go to files that no name holds.
// They are written again once, and then told as not saved, once; the file
// never gets them, and every append ends however often it is replaced.
TEST(LearningAppend, RecordsNeverFoundAreWrittenAgainOnceThenToldAsLost) {
  SavedFile file(31);
  const std::string records = raw(kEmpty, "D1", "1,1") + raw(kEmpty, "C1", "-1,1");
  OtherProgramClock clock(file.path);
  std::int64_t wait_ends = platform::kLockWaitNs;
  clock.at_look = [&wait_ends](OtherProgramClock& other) {
    if (other.now() >= wait_ends - 1000000) other.replace(true);
  };
  const LearningAppend done = file.append(records, clock);
  EXPECT_TRUE(done.opened);
  EXPECT_EQ(done.lost, 0u);  // not known yet
  wait_ends = clock.now() + platform::kLockWaitNs;
  EXPECT_EQ(file.append(records, clock).lost, 0u);  // the first two are written again
  const UnconfirmedRecords& unconfirmed = file.index.unconfirmed();
  ASSERT_EQ(unconfirmed.runs.size(), 2u);
  EXPECT_TRUE(unconfirmed.runs[0].written_again);
  EXPECT_FALSE(unconfirmed.runs[1].written_again);
  wait_ends = clock.now() + platform::kLockWaitNs;
  const LearningAppend end = file.confirm(clock);
  EXPECT_EQ(end.lost, 4u);
  EXPECT_EQ(end.error, platform::kReplacedMeanwhile);
  EXPECT_TRUE(unconfirmed.empty());
  EXPECT_EQ(file.now(), file.before);
  EXPECT_LT(clock.replaced(), 50u);
}

// --- Limits of the process --------------------------------------------------

// Where no thread can start (a limit on the user's processes, as containers
// and service managers set), the whole index is still built, on the game's
// own thread, and gives what the plain reader gives. The limit is real: a
// child process of another user than root, which no such limit binds.
TEST(LearningIndex, BuiltOnTheGamesThreadWhereNoOtherCanStart) {
  TestGame t;
  std::mt19937 rng(37);
  const auto boards = save_random_games(t.game, rng, 40);
  const auto path_x = t.folder.path() / kFileX;
  // Readable by the other user, whatever the umask.
  ::chmod(t.folder.path().c_str(), 0755);
  ::chmod(path_x.c_str(), 0644);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(77);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_NPROC, &none);
    try {
      std::thread([] {}).join();
      ::_exit(77);  // the limit does not hold here
    } catch (const std::system_error&) {
    }
    try {
      LearningFileIndex index;
      index.set_threads(4);
      bool same = index.refresh(path_x);
      for (std::size_t i = 0; same && i < boards.size(); i += 7) {
        MoveScoreTable scores{};
        index.add_weights(boards[i], scores);
        same = scores == plain_lookup(path_x, boards[i]);
      }
      ::_exit(same ? 0 : 1);
    } catch (...) {
      ::_exit(2);  // what the game would have died of
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no limit on processes can be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The bytes of the address space the process holds now.
std::uint64_t address_space_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string field; status >> field;) {
    std::uint64_t kb = 0;
    if (field == "VmSize:" && status >> kb) return kb * 1024;
  }
  return 0;
}

// What a game's count and lookups give on X's file: the count, the record
// kept, the learned weights of each of `boards`; and whether the index gave
// them all.
struct LearnedFromFile {
  std::string text;
  bool by_index = true;
};
LearnedFromFile learned_from_file(Game& g, const std::vector<Board>& boards) {
  LearnedFromFile learned;
  const auto kept = [&] {
    return " kept " + g.record_board[side_x] + "|" + g.record_cell[side_x] + "|" +
           std::to_string(g.record_weight[side_x]) + "|" + std::to_string(g.record_count[side_x]) + "\n";
  };
  count_learning_file_x(g);
  const LearningFileIndex& index = learning_cache_of(g).for_file(g.files().folder() / kFileX);
  learned.by_index = index.boards() > 0;
  learned.text = "count " + std::to_string(g.learn_total) + kept();
  for (const Board& b : boards) {
    g.board_string = b;
    g.move_score[side_x].fill(0);
    score_learning_file_x(g);
    learned.by_index = learned.by_index && learning_cache_of(g).learned(side_x).index != nullptr;
    learned.text += "scores";
    for (const std::int64_t score : g.move_score[side_x]) learned.text += " " + std::to_string(score);
    learned.text += kept();
  }
  return learned;
}

// The folder of the test below, for the fresh process of this program that
// it starts to read the file under the limit.
constexpr const char* kReadThroughFolder = "ROWSTACK_TEST_READ_THROUGH_FOLDER";

// In that process: the count and lookups of X's file in the folder, with the
// boards listed in its "boards" file, under a limit on the address space of
// 4 MiB more than the process holds, which one read of the file through
// fits in and the index of the file does not; what they give goes to the
// folder's "read" file.
void read_under_the_limit(const std::filesystem::path& folder) {
  testing::FakeBackend backend;
  platform::Platform platform{backend, folder};
  Game game{platform};
  std::vector<Board> boards;
  std::ifstream listed(folder / "boards");
  for (std::string board; std::getline(listed, board);) boards.push_back(testing::board_of(board));
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  const rlimit limited{address_space_bytes() + (std::uint64_t{4} << 20), limit.rlim_max};
  if (::setrlimit(RLIMIT_AS, &limited) != 0) return;
  LearnedFromFile read;
  try {
    read = learned_from_file(game, boards);
  } catch (...) {
    ::setrlimit(RLIMIT_AS, &limit);
    std::ofstream(folder / "read") << "an exception, which the game would have died of\n";
    return;
  }
  ::setrlimit(RLIMIT_AS, &limit);
  std::ofstream(folder / "read") << (read.by_index ? "by the index\n" : "read through\n") << read.text;
}

// Where the index finds no memory (a limit on the address space), the count
// and the lookups read the file through and give what the index gives on
// the same file. The limit is real, in a fresh process of this program: one
// that had made an index before would find its freed memory for the next.
TEST(LearningIndex, WithoutMemoryForTheIndexTheFileIsReadThrough) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator ends the program where memory runs out";
#endif
  if (const char* folder = std::getenv(kReadThroughFolder)) {
    read_under_the_limit(folder);
    return;
  }
  TestGame t;
  const auto path_x = t.folder.path() / kFileX;
  std::vector<Board> boards = write_saved_wins(t.game, path_x, 300000);
  boards.resize(12);
  boards.push_back(kEmpty);
  std::string listed;
  for (const Board& b : boards) listed += text(b) + "\n";
  t.folder.write("boards", listed);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::setenv(kReadThroughFolder, t.folder.path().c_str(), 1);
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = "--gtest_filter=" + std::string(test.test_suite_name()) + "." + test.name();
    ::execl("/proc/self/exe", "rowstack_tests", filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Game free_game{t.platform};
  const LearnedFromFile free = learned_from_file(free_game, boards);
  EXPECT_TRUE(free.by_index);
  // Far more than the limit leaves.
  EXPECT_GT(learning_cache_of(free_game).for_file(path_x).bytes(), std::size_t{8} << 20);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(t.folder.exists("read")) << "no limit on the address space could be set";
  EXPECT_EQ(t.folder.read("read"), "read through\n" + free.text);
}

// --- File times ahead of the clock ------------------------------------------

// Sets the file's modification time as `touch -d` does (its change time
// becomes now).
bool set_modified(const std::filesystem::path& path, const timespec& time) {
  const timespec times[2] = {{0, UTIME_OMIT}, time};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
bool set_modified_ns(const std::filesystem::path& path, std::int64_t ns) {
  return set_modified(path, {ns / 1000000000, ns % 1000000000});
}

// Three rounds of a game's use of X's file: lookups of some of `boards`, then
// a saved game whose boards are looked up as well; each as the file gives it.
void play_on(Game& game, std::mt19937& rng, const std::vector<Board>& boards,
             const std::filesystem::path& path_x) {
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < boards.size(); i += 9) {
      ASSERT_EQ(lookup(game, side_x, boards[i]), plain_lookup(path_x, boards[i])) << "round " << round;
    }
    for (const Board& b : save_random_games(game, rng, 1)) {
      ASSERT_EQ(lookup(game, side_x, b), plain_lookup(path_x, b)) << "round " << round;
    }
  }
}

// A learning file whose times lie ahead of the clock, because a program set
// its modification time ahead (a zip made east of here, `cp -p` from a fast
// machine) or because the clock was set back after it was written: it is
// read once and then trusted as a file of the past is, through lookups and
// the game's own appends, for as long as the clock stays more than the
// margin before those times. A change by another program of the same size,
// made where the stamp could not tell it (times coarse enough to give every
// change in the test the same ones), is seen: just after the times were set
// ahead, and when the clock comes near them.
TEST(LearningIndex, TimesAheadOfTheClockAreReadOnceAndTrustedUntilTheClockComesNear) {
  constexpr std::int64_t kHour = std::int64_t{3600} * 1000000000;
  constexpr std::int64_t kTick = std::int64_t{1000} * 1000000000;  // a margin of 2000 s
  const std::int64_t margin = platform::racy_margin_ns(platform::ChangeTimes::coarse, kTick);
  enum class Ahead { modified_time, clock_set_back };
  for (const Ahead ahead : {Ahead::modified_time, Ahead::clock_set_back}) {
    const char* what = ahead == Ahead::modified_time ? "modified time set ahead" : "clock set back";
    // The same lookups and appends on files of the past, for the readings
    // they cost.
    std::uint64_t past_readings = 0;
    for (const bool in_the_past : {true, false}) {
      TestGame t;
      std::mt19937 rng(41);
      const auto boards = save_random_games(t.game, rng, 20);
      const auto path_x = t.folder.path() / kFileX;
      testing::CoarseStampTimes times(kTick);
      times.ahead_ns = 3 * kHour;  // long after the last change
      std::int64_t future = platform::wall_clock_ns() + 3 * kHour;
      if (!in_the_past && ahead == Ahead::modified_time) {
        ASSERT_TRUE(set_modified_ns(path_x, future));
        // Just after it was set, its change time is too recent to trust.
        times.ahead_ns = 0;
        Game game{t.platform};
        learning_cache_of(game).set_stamp_times(times);
        ASSERT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << what;
        edit_weights_of(t, boards[4]);
        ASSERT_TRUE(set_modified_ns(path_x, future));
        ASSERT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << what;
        times.ahead_ns = kHour;
      } else if (!in_the_past) {
        times.ahead_ns = -3 * kHour;
        future = platform::wall_clock_ns();
      }
      // A game of a later run, which finds the files as another program's.
      Game game{t.platform};
      learning_cache_of(game).set_stamp_times(times);
      const LearningFileIndex& index = learning_cache_of(game).for_file(path_x);
      play_on(game, rng, boards, path_x);
      if (::testing::Test::HasFatalFailure()) return;
      if (in_the_past) {
        past_readings = index.readings();
        continue;
      }
      EXPECT_EQ(index.readings(), past_readings) << what;
      // The clock comes within the margin of the times ahead.
      times.ahead_ns += future - (platform::wall_clock_ns() + times.ahead_ns) - margin / 2;
      for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << what;
        edit_weights_of(t, boards[4]);
        if (ahead == Ahead::modified_time) {
          ASSERT_TRUE(set_modified_ns(path_x, future));
        }
        EXPECT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << what << " " << round;
      }
    }
  }
}

// Where another machine stamps the file's changes (a network filesystem),
// its clock may run ahead of this one: a file whose times lie ahead of this
// clock is read again at every lookup, and a change of the same size made
// where the stamp cannot tell it (times coarse enough to give every change
// in the test the same ones) is seen.
TEST(LearningIndex, TimesAheadFromAnotherMachinesClockAreNotTrusted) {
  struct OtherMachine : testing::CoarseStampTimes {
    using CoarseStampTimes::CoarseStampTimes;
    FileClock file_clock(const std::filesystem::path& path, const platform::FileStamp& stamp) const override {
      return {CoarseStampTimes::file_clock(path, stamp).margin_ns, false};
    }
  };
  TestGame t;
  std::mt19937 rng(47);
  const auto boards = save_random_games(t.game, rng, 20);
  const auto path_x = t.folder.path() / kFileX;
  OtherMachine times(std::int64_t{1000} * 1000000000);
  times.ahead_ns = -std::int64_t{3} * 3600 * 1000000000;  // this clock three hours behind the other
  Game game{t.platform};
  learning_cache_of(game).set_stamp_times(times);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << round;
    edit_weights_of(t, boards[4]);
    EXPECT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << round;
  }
}

// The same on this system's own file times: a file touched ahead, an hour or
// beyond the years that nanoseconds hold, is read as often as the same file
// untouched, and another program's change, which keeps the time ahead, is
// seen.
TEST(LearningIndex, AFileTouchedAheadIsReadAsOftenAsAnUntouchedOne) {
  const std::int64_t in_an_hour = platform::wall_clock_ns() / 1000000000 + 3600;
  constexpr std::int64_t kYear2445 = 15000000000;  // as far as ext4 keeps times
  std::uint64_t untouched_readings = 0;
  for (const std::int64_t touched : {std::int64_t{0}, in_an_hour, kYear2445}) {
    TestGame t;
    std::mt19937 rng(43);
    const auto boards = save_random_games(t.game, rng, 20);
    const auto path_x = t.folder.path() / kFileX;
    const timespec ahead{static_cast<time_t>(touched), 123456789};
    if (touched != 0) {
      ASSERT_TRUE(set_modified(path_x, ahead));
    }
    // The files settle, as a player's do between two runs.
    const auto stamp = platform::stat_file(path_x);
    const auto margin =
        platform::racy_margin_ns(platform::file_times_at(path_x, *stamp).times, platform::coarse_tick_ns());
    std::this_thread::sleep_for(std::chrono::nanoseconds(margin) + std::chrono::milliseconds(10));
    Game game{t.platform};
    const LearningFileIndex& index = learning_cache_of(game).for_file(path_x);
    play_on(game, rng, boards, path_x);
    if (::testing::Test::HasFatalFailure()) return;
    if (touched == 0) {
      untouched_readings = index.readings();
      continue;
    }
    EXPECT_EQ(index.readings(), untouched_readings) << touched;
    // Another program's change of the same size that sets the time ahead
    // again, as a second unpacking of the same archive would.
    edit_weights_of(t, boards[4]);
    ASSERT_TRUE(set_modified(path_x, ahead));
    EXPECT_EQ(lookup(game, side_x, boards[4]), plain_lookup(path_x, boards[4])) << touched;
  }
}

}  // namespace
}  // namespace rowstack
