// A failure the game does not expect (memory that runs out, a length beyond
// a limit, anything thrown) ends it as a closed window does: learning
// records settled, files closed, the series' losses told, one line naming
// the failure and exit code 1, never an abort. The learning index's builder
// threads hand such a failure to the game's thread, where the lookup reads
// the file through instead. The failure is one allocation made to fail
// (tests/support/failing_allocation.h).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "board/board_geometry.h"
#include "game/main_program.h"
#include "learning/learning_cache.h"
#include "learning/learning_index.h"
#include "learning/learning_lookup.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/keyed_game.h"
#include "tests/support/random_games.h"

namespace rowstack {
namespace {

namespace fs = std::filesystem;
using testing::Thrown;

// Three games of two computers, learning saved but not used; then quit.
// Each LF is an Enter.
const std::string kComputers = "\n3\n1\n2\nN\n\nN\n\n\n\n\nQ\nx";
// The files a series writes; the board log is a folder in each run, so that
// its losses are counted and told at the end.
const char* const kFiles[] = {"LASTGAMESSAVED.TXT", "RORUZO8Z8UDOZ1.TXT", "RORUZO8Z8UDOZ2.TXT"};
const std::string kBoardsLost = "rowstack: LASTBOARDSSAVED.TXT: ";

struct SeriesRun {
  int exit_code = -1;
  std::string told;  // standard error
  std::vector<std::string> files;  // each of kFiles, "" when missing
};

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> files;
  for (const char* name : kFiles) {
    std::ifstream in(folder / name, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// A run stopped by the failure ends as a close does: the failure told
// once, after what the unhindered series had told by then (the board log's
// first loss, or its total at the end of the series), and then the losses
// of the series cut short; every file holds what the unhindered series had
// written up to then. A failure that the game gets over (a learning index
// that reads the file through instead) leaves the series as it was.
// Returns whether the run told losses after the failure.
bool expect_ended_as_a_close(const SeriesRun& run, const SeriesRun& clean, const std::string& failure) {
  if (run.exit_code == 0) {
    EXPECT_EQ(run.told, clean.told);
    EXPECT_EQ(run.files, clean.files);
    return false;
  }
  EXPECT_EQ(run.exit_code, 1);
  for (std::size_t f = 0; f < run.files.size(); ++f) {
    EXPECT_TRUE(clean.files[f].starts_with(run.files[f])) << kFiles[f] << " is no part of the unhindered one";
  }
  const std::vector<std::string> told = testing::lines_of(run.told);
  const auto stopped = std::find(told.begin(), told.end(), failure);
  if (stopped == told.end()) {
    ADD_FAILURE() << "the failure is not told: " << run.told;
    return false;
  }
  const std::vector<std::string> before(told.begin(), stopped), after(stopped + 1, told.end());
  const std::vector<std::string> clean_told = testing::lines_of(clean.told);
  EXPECT_TRUE(before.size() <= clean_told.size() && std::equal(before.begin(), before.end(), clean_told.begin()))
      << run.told;
  // The series' losses told before the failure and not yet counted up.
  if (before.size() != 1) {
    EXPECT_TRUE(after.empty()) << run.told;
    return false;
  }
  EXPECT_EQ(after.size(), 1u) << run.told;
  if (after.size() != 1) return false;
  EXPECT_TRUE(after[0].starts_with(kBoardsLost) && after[0].ends_with(" lines not saved in this series"))
      << after[0];
  return true;
}

// The series in-process, as both programs' game threads run it, with the
// allocation after `skipped` failing when asked.
SeriesRun run_in_process(std::int64_t skipped, Thrown thrown, std::uint64_t* counted = nullptr) {
  std::string keys = kComputers;
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  testing::KeyedGame t(keys);
  fs::create_directory(t.folder.path() / "LASTBOARDSSAVED.TXT");
  SeriesRun run;
  ::testing::internal::CaptureStderr();
  const std::uint64_t before = testing::allocations();
  if (skipped >= 0) testing::fail_allocation(static_cast<std::uint64_t>(skipped), thrown);
  run.exit_code = run_program(t.game);
  if (counted != nullptr) *counted = testing::allocations() - before;
  t.platform.files.close_all();
  testing::cancel_failing_allocation();
  run.told = ::testing::internal::GetCapturedStderr();
  if (skipped >= 0) {
    EXPECT_TRUE(testing::allocation_failed());
  }
  run.files = files_in(t.folder.path());
  return run;
}

std::string line_for(Thrown thrown) {
  switch (thrown) {
    case Thrown::bad_alloc:
      return std::string("rowstack: the game cannot go on: ") + std::strerror(ENOMEM);
    case Thrown::length_error:
      return "rowstack: the game cannot go on: a length beyond the limit";
    case Thrown::system_error:
      return std::string("rowstack: the game cannot go on: ") +
             std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur)).what();
    case Thrown::not_an_exception:
      return "rowstack: the game cannot go on: an unknown exception";
  }
  return "";
}

TEST(EscapingException, EndsTheGameAsACloseWithExitCode1) {
  std::uint64_t total = 0;
  const SeriesRun clean = run_in_process(-1, Thrown::bad_alloc, &total);
  ASSERT_EQ(clean.exit_code, 0);
  ASSERT_GT(total, 16u);
  for (const Thrown thrown :
       {Thrown::bad_alloc, Thrown::length_error, Thrown::system_error, Thrown::not_an_exception}) {
    SCOPED_TRACE(line_for(thrown));
    int stopped = 0, with_totals = 0;
    for (std::uint64_t part = 1; part < 16; ++part) {
      SCOPED_TRACE("allocation " + std::to_string(total * part / 16));
      const SeriesRun run = run_in_process(static_cast<std::int64_t>(total * part / 16), thrown);
      with_totals += expect_ended_as_a_close(run, clean, line_for(thrown)) ? 1 : 0;
      stopped += run.exit_code == 1 ? 1 : 0;
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(with_totals, 0);
  }
}

// The scripted driver as a program of its own, its allocation failing as
// the environment asks (see failing_allocation_from_environment.cpp); or,
// with `counted`, failing none and counting them.
SeriesRun run_driver(const std::string& environment, std::uint64_t* counted = nullptr) {
  testing::TempFolder folder;
  fs::create_directories(folder.path() / "game" / "LASTBOARDSSAVED.TXT");
  folder.write("keys", kComputers);
  const std::string command = "cd '" + folder.path().string() + "' && " + environment +
                              (counted != nullptr ? " ROWSTACK_COUNT_ALLOCATIONS=count" : "") + " timeout 60 '" +
                              ROWSTACK_SCRIPT_FAILING_EXE "' --dir game < keys > out 2> err";
  const int status = std::system(command.c_str());
  SeriesRun run;
  EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal: " << command;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.told = folder.read("err");
  run.files = files_in(folder.path() / "game");
  if (counted != nullptr) *counted = std::strtoull(folder.read("count").c_str(), nullptr, 10);
  return run;
}

TEST(EscapingException, EndsTheScriptedDriverAsACloseWithExitCode1) {
  std::uint64_t total = 0;
  const SeriesRun clean = run_driver("", &total);
  ASSERT_EQ(clean.exit_code, 0);
  ASSERT_GT(total, 16u);
  int stopped = 0, with_totals = 0;
  for (std::uint64_t part = 1; part < 16; part += 2) {
    const std::string environment = "ROWSTACK_FAIL_ALLOCATION=" + std::to_string(total * part / 16);
    SCOPED_TRACE(environment);
    const SeriesRun run = run_driver(environment);
    with_totals += expect_ended_as_a_close(run, clean, line_for(Thrown::bad_alloc)) ? 1 : 0;
    stopped += run.exit_code == 1 ? 1 : 0;
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(with_totals, 0);
}

// The driver's own first allocations, made before the game or around it,
// fail too: one line and exit code 1, never an abort.
TEST(EscapingException, TheScriptedDriversSetUpFailsWithOneLine) {
  for (const int nth : {1, 2, 3, 5, 8, 13}) {
    const std::string environment = "ROWSTACK_FAIL_ALLOCATION=" + std::to_string(nth);
    SCOPED_TRACE(environment);
    const SeriesRun run = run_driver(environment);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(std::count(run.told.begin(), run.told.end(), '\n'), 1) << run.told;
    EXPECT_NE(run.told.find("cannot go on: Cannot allocate memory\n"), std::string::npos) << run.told;
  }
}

// Whatever a builder thread of the index throws reaches the game's thread,
// where the lookup reads the file through, as when memory runs short: the
// same scores, and the index built again at the next lookup.
TEST(EscapingException, ABuilderThreadsFailureFallsBackToReadingTheFile) {
  for (const Thrown thrown :
       {Thrown::bad_alloc, Thrown::length_error, Thrown::system_error, Thrown::not_an_exception}) {
    SCOPED_TRACE(line_for(thrown));
    testing::TestGame t;
    const fs::path path = t.folder.path() / std::string(learning_file(side_x));
    const std::vector<Board> boards = write_saved_wins(t.game, path, 20000);
    ASSERT_GE(boards.size(), 2u);
    LearningFileIndex& index = learning_cache_of(t.game).file_in(t.folder.path(), learning_file(side_x)).index;
    index.set_threads(4);
    const auto lookup = [&](const Board& board) {
      t.game.board_string = board;
      return learned_weights(t.game, side_x);
    };
    // The first lookup searches for its board alone; the next indexes the
    // whole file on four threads.
    ASSERT_EQ(lookup(boards[0]), plain_lookup(path, boards[0]));
    testing::fail_allocation(0, thrown, /*other_threads=*/true);
    EXPECT_EQ(lookup(boards[1]), plain_lookup(path, boards[1]));
    EXPECT_TRUE(testing::allocation_failed());
    EXPECT_EQ(index.boards(), 0u);
    for (const Board& board : {boards[0], boards[1]}) EXPECT_EQ(lookup(board), plain_lookup(path, board));
    EXPECT_GT(index.boards(), 0u);
  }
}

}  // namespace
}  // namespace rowstack
