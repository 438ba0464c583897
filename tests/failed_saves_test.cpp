// What the player is told when the game's files cannot take what it writes:
// whole scripted series run twice, unhindered and hindered, and the losses
// told on standard error must be the lines and records that the hindered
// files lack.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_platform.h"

namespace rowstack::testing {
namespace {

namespace fs = std::filesystem;

struct GameFile {
  const char* name;
  const char* units;  // what its losses are counted in
};
const GameFile kFiles[] = {{"LASTGAMESSAVED.TXT", "lines"},
                           {"LASTBOARDSSAVED.TXT", "lines"},
                           {"RORUZO8Z8UDOZ1.TXT", "records"},
                           {"RORUZO8Z8UDOZ2.TXT", "records"}};

// Three games of two computers, learning saved but not used, so that they
// play alike whatever the files hold; then quit.
const std::string kComputers = "\n3\n1\n2\nN\n\nN\n\n\n\n\nQ\nx";
// Three games between humans, learning saved, each won on its seventh move;
// its first 13 answers end the first game.
const std::string kWin = "D1\nC1\nD2\nC2\nD3\nC3\nD4\n";
const std::string kHumans = "\n3\n1\n4\n\nO\n" + kWin + kWin + kWin + "Q\nx";
// The same series, its keys running out in the second game: the program
// ends as a closed window does.
const std::string kHumansCut = "\n3\n1\n4\n\nO\n" + kWin + "D1\nC1\nD2\n";

struct Hindrance {
  const char* what;
  const std::string& keys;
  std::vector<std::string> folders;  // made in place of these files
  int size_limit_kb = 0;             // ulimit -f, 0 for none
  int folders_go_after = 0;          // answers (lines of keys) before they go, 0: never
  const char* reason;                // the reason told for the first loss
};

struct SeriesRun {
  std::string told;
  std::map<std::string, long> lines;  // the whole lines each file holds
};

// A run of the driver in a fresh folder, and the whole lines its files hold.
// The driver alone is under the size limit, so that its screens reach the
// test whole. Folders that go in the middle of the series go once the driver
// shows the screen that waits for the answer after the first
// `folders_go_after`: all that those answers did is written by then.
SeriesRun run_series(const Hindrance& h) {
  TempFolder folder;
  const fs::path game = folder.path() / "game";
  fs::create_directory(game);
  std::string rmdir = "rmdir";
  for (const std::string& name : h.folders) {
    fs::create_directory(game / name);
    rmdir += " 'game/" + name + "'";
  }
  folder.write("keys", h.keys);
  std::string feed = "cat keys";
  if (h.folders_go_after > 0) {
    const std::string first = std::to_string(h.folders_go_after);
    const std::string wait = "=== screen " + std::to_string(h.folders_go_after + 1);
    feed = "{ head -n " + first + " keys; for i in $(seq 3000); do grep -qx '" + wait +
           "' out 2>/dev/null && break; sleep 0.02; done; " + rmdir + "; tail -n +" +
           std::to_string(h.folders_go_after + 1) + " keys; }";
  }
  const std::string limit = h.size_limit_kb > 0 ? std::to_string(h.size_limit_kb) : "unlimited";
  const std::string command = "cd '" + folder.path().string() + "' && " + feed +
                              " | timeout 60 bash -c 'ulimit -f " + limit +
                              " && exec \"$0\" --dir game' '" ROWSTACK_SCRIPT_EXE "' 2> err | cat > out";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  SeriesRun run{folder.read("err"), {}};
  for (const GameFile& file : kFiles) {
    const std::string text =
        fs::is_regular_file(game / file.name) ? folder.read("game/" + std::string(file.name)) : "";
    long ends = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++ends;
    run.lines[file.name] = ends;
  }
  return run;
}

TEST(FailedSaves, EachFileTellsItsFirstLossAndAllItLostInTheSeries) {
  const Hindrance cases[] = {
      {"a folder in place of the games log", kComputers, {"LASTGAMESSAVED.TXT"}, 0, 0, "Is a directory"},
      {"a folder in place of a learning file", kComputers, {"RORUZO8Z8UDOZ1.TXT"}, 0, 0, "Is a directory"},
      {"a file-size limit", kComputers, {}, 4, 0, "File too large"},
      {"folders that go after the first game",
       kHumans,
       {"LASTGAMESSAVED.TXT", "RORUZO8Z8UDOZ1.TXT"},
       0,
       13,
       "Is a directory"},
      {"keys running out in the second game",
       kHumansCut,
       {"LASTBOARDSSAVED.TXT", "RORUZO8Z8UDOZ2.TXT"},
       0,
       0,
       "Is a directory"},
  };
  for (const Hindrance& h : cases) {
    SCOPED_TRACE(h.what);
    const SeriesRun clean = run_series({h.what, h.keys, {}, 0, 0, ""});
    ASSERT_EQ(clean.told, "");
    const SeriesRun hindered = run_series(h);
    if (h.folders_go_after > 0) {
      for (const std::string& name : h.folders)
        EXPECT_GT(hindered.lines.at(name), 0) << name << " never came back";
    }

    const std::vector<std::string> told = testing::lines_of(hindered.told);
    std::size_t expected_lines = 0;
    for (const GameFile& file : kFiles) {
      SCOPED_TRACE(file.name);
      const long lost = clean.lines.at(file.name) - hindered.lines.at(file.name);
      const std::string prefix = "rowstack: " + std::string(file.name) + ": ";
      std::vector<std::string> about;
      for (const std::string& line : told) {
        if (line.starts_with(prefix)) about.push_back(line);
      }
      if (lost == 0) {
        EXPECT_TRUE(about.empty()) << hindered.told;
        continue;
      }
      expected_lines += 2;
      const std::string units = file.units;
      const std::string counted = lost == 1 ? units.substr(0, units.size() - 1) : units;
      EXPECT_EQ(about, (std::vector<std::string>{
                           prefix + h.reason + ": " + units + " of this series not saved from here on",
                           prefix + std::to_string(lost) + " " + counted + " not saved in this series"}));
    }
    EXPECT_GT(expected_lines, 0u);
    EXPECT_EQ(told.size(), expected_lines) << hindered.told;
  }
}

}  // namespace
}  // namespace rowstack::testing
