// Whole series of every game type through the scripted driver: the program
// that the driver runs shows, screen by screen, what the game shows when
// driven in this process, from the title screen to the final key wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main_program.h"
#include "tests/support/driver_run.h"
#include "tests/support/keyed_game.h"

namespace rowstack::testing {
namespace {

constexpr std::int64_t kClock = 45'296'789;

// The screens that the driver writes for the keys typed in this process
// (CR for Enter here, LF for the driver).
std::vector<std::vector<std::string>> driver_screens(std::string keys) {
  for (char& key : keys) {
    if (key == '\r') key = '\n';
  }
  TempFolder folder;
  const DriverRun run = run_driver(folder, keys, "--clock-ms " + std::to_string(kClock));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(folder.exists("LASTGAMESSAVED.TXT"));
  return screens_of(run.output);
}

TEST(ScriptedSeries, EveryGameTypePlaysTwoGamesFromTheTitleToTheEnd) {
  struct Case {
    const char* name;
    std::string options;
  };
  const std::vector<Case> cases = {
      {"human against computer", typed({"1", "", "", "", "", "O"})},
      {"computer against computer", typed({"2", "", "", "", "", "", "", ""})},
      {"random against computer", typed({"3", "", "", "", "R"})},
      {"human against human", typed({"4", "", "X"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In this process the human moves are typed as the turns come; the
    // driver then gets the very same keys.
    KeyedGame here(typed({"", "2", "1"}) + c.options + typed({"q"}) + "z", kClock);
    here.backend.play_humans = true;
    EXPECT_EQ(run_program(here.game), 0);
    const auto& waits = here.backend.waits;
    ASSERT_FALSE(waits.empty());
    const Moment& end = waits.back();
    EXPECT_EQ(end.row(30), "Press any key to continue");
    EXPECT_EQ(end.state.games_played, 2);
    EXPECT_NE(end.row(21).find("   GAMES = 2"), std::string::npos) << end.row(21);

    const auto screens = driver_screens(here.backend.typed_keys());
    ASSERT_EQ(screens.size(), waits.size());
    for (std::size_t k = 0; k < screens.size(); ++k) {
      ASSERT_EQ(screens[k].size(), 30u);
      for (int row = 1; row <= 30; ++row) {
        ASSERT_EQ(screens[k][static_cast<std::size_t>(row - 1)], waits[k].row(row))
            << "screen " << k + 1 << " row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace rowstack::testing
