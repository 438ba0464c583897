// The scripted driver as the end-to-end tests use it: a whole run of the
// game from a key script, its screens on standard output, its files in the
// chosen folder, its exit code and the final image.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "learning/learning_record.h"
#include "tests/support/driver_run.h"

namespace rowstack::testing {
namespace {

namespace fs = std::filesystem;

class ScriptDriver : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder_.path() / "game"); }

  DriverRun run(const std::string& keys, const std::string& options) {
    return run_driver(folder_, keys, options);
  }

  TempFolder folder_;  // a folder of its own, so that runs side by side never meet
  const fs::path& dir_ = folder_.path();
};

TEST_F(ScriptDriver, EachWaitShowsThirtyRowsAndUsedUpKeysEndTheProgram) {
  const DriverRun result = run("\n", "");
  EXPECT_EQ(result.exit_code, 0);
  const auto screens = screens_of(result.output);
  ASSERT_EQ(screens.size(), 2u);  // the start prompt, then the next question
  for (const auto& screen : screens) {
    ASSERT_EQ(screen.size(), 30u);
    for (const std::string& row : screen) {
      EXPECT_LE(row.size(), 80u);
      EXPECT_TRUE(row.empty() || row.back() != ' ') << row;
    }
  }
}

// A human-v-human game that O wins in column D, its learning saved.
const std::string kShortWin = "\n1\n1\n4\nY\nO\nD1\nC1\nD2\nC2\nD3\nC3\nD4\n";

TEST_F(ScriptDriver, FilesGoToTheChosenFolder) {
  const DriverRun result = run(kShortWin, "--dir game");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(fs::exists(dir_ / "game" / "RORUZO8Z8UDOZ1.TXT"));
  EXPECT_TRUE(fs::exists(dir_ / "game" / "RORUZO8Z8UDOZ2.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "RORUZO8Z8UDOZ1.TXT"));
}

TEST_F(ScriptDriver, QuitEndsAfterTheKeyOfTheLastScreen) {
  const DriverRun result = run(kShortWin + "q\nz", "");
  EXPECT_EQ(result.exit_code, 0);
  const auto screens = screens_of(result.output);
  ASSERT_FALSE(screens.empty());
  ASSERT_EQ(screens.back().size(), 30u);
  EXPECT_EQ(screens.back()[29], "Press any key to continue");
}

TEST_F(ScriptDriver, KeysAfterANewSeriesAnswerAreNotDropped) {
  // The restart for a new series empties the key buffer; scripted keys are
  // handed over one at a time, so the second series still gets every key.
  const auto one = screens_of(run(kShortWin + "q\nz", "").output);
  const DriverRun result = run(kShortWin + "\n" + kShortWin + "q\nz", "");
  EXPECT_EQ(result.exit_code, 0);
  const auto two = screens_of(result.output);
  ASSERT_EQ(two.size(), 2 * one.size() - 1);
  EXPECT_EQ(two[one.size() - 1], one[0]);  // the title screen again
  EXPECT_EQ(two.back()[29], "Press any key to continue");
}

TEST_F(ScriptDriver, RunsWithTheSameClockAreTheSame) {
  // Random O against the computer: every draw depends on the clock alone.
  const std::string keys = "\n1\n1\n3\nN\nN\nY\n\n";
  const DriverRun first = run(keys, "--clock-ms 45296789");
  const DriverRun second = run(keys, "--clock-ms 45296789");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_GT(screens_of(first.output).size(), 5u);
  EXPECT_EQ(first.output, second.output);
}

TEST_F(ScriptDriver, ImageIsTheFinalScreenAsPbm) {
  const DriverRun result = run(kShortWin, "--image final.pbm");
  EXPECT_EQ(result.exit_code, 0);
  const std::string image = folder_.read("final.pbm");
  const std::string header = "P4\n640 480\n";
  ASSERT_EQ(image.size(), header.size() + 80 * 480);
  EXPECT_EQ(image.substr(0, header.size()), header);
  EXPECT_NE(image.find_first_not_of('\xff', header.size()), std::string::npos) << "all black";
}

// Under a file-size limit (ulimit -f) a write past it fails as on a full disk
// instead of killing the program: each file that cannot take what the game
// writes is told on standard error at its first loss and at the series' end,
// the series plays to its end with exit code 0, and the next run ends the
// record that the limit cut short.
TEST_F(ScriptDriver, AFileSizeLimitIsToldTwiceAFileAndTheSeriesPlaysOn) {
  const auto series = [](int games) {
    return "\n" + std::to_string(games) + "\n1\n2\n\n\n\n\nY\nY\n\nQ\nx";
  };
  folder_.write("keys", series(40));
  const std::string command = "cd '" + dir_.string() + "' && bash -c 'ulimit -f 16 && exec \"$0\" --dir game' '" +
                              ROWSTACK_SCRIPT_EXE + "' < keys > out 2> err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(screens_of(folder_.read("out")).back()[29], "Press any key to continue");
  const std::string told = folder_.read("err");
  int lines = 0;
  for (const std::string name :
       {"RORUZO8Z8UDOZ1.TXT", "RORUZO8Z8UDOZ2.TXT", "LASTGAMESSAVED.TXT", "LASTBOARDSSAVED.TXT"}) {
    const std::string first = "rowstack: " + name + ": File too large: ";
    const std::size_t at = told.find(first);
    EXPECT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find(first, at + 1), std::string::npos) << told;
    EXPECT_NE(told.find(" not saved in this series\n", told.find("rowstack: " + name + ": ", at + 1)),
              std::string::npos)
        << told;
    EXPECT_LE(fs::file_size(dir_ / "game" / name), 16384u);
    lines += 2;
  }
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), lines) << told;

  const DriverRun next = run(series(3), "--dir game");
  EXPECT_EQ(next.exit_code, 0);
  EXPECT_EQ(folder_.read("err"), "");
  // Every line a whole record as the game writes it, but the one cut short,
  // which is now ended.
  const std::string text = folder_.read("game/RORUZO8Z8UDOZ1.TXT");
  ASSERT_GT(text.size(), 16384u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  int others = 0;
  for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
    end = std::min(text.find("\r\n", at), text.size());
    const std::string_view line(text.data() + at, end - at);
    const auto record = parse_learning_record(line);
    if (!record || learning_record_line(record->board, record->cell, record->weight, record->count) !=
                       std::string(line) + "\r\n") {
      ++others;
    }
  }
  EXPECT_LE(others, 1);
}

TEST_F(ScriptDriver, UnknownOptionsAreRefused) {
  EXPECT_EQ(run("", "--speed 3").exit_code, 2);
  EXPECT_EQ(run("", "--clock-ms 86400000").exit_code, 2);
  EXPECT_EQ(run("", "--clock-ms").exit_code, 2);
}

}  // namespace
}  // namespace rowstack::testing
