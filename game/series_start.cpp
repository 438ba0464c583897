/*
 * Prepares the window, shows the title screen and then asks for the numbers that govern the
 * series. The games question and the speed question repeat until the stored value is at least 1,
 * so code that runs after this can count on both being positive. The two logs are emptied last,
 * once the answers are in.
 */
#include "game/series_start.h"

#include <cstdint>
#include <string_view>

#include "game/play_speed.h"
#include "game/screen_questions.h"
#include "logs/boards_log.h"
#include "logs/games_log.h"

namespace rowstack {

namespace {

constexpr std::string_view kBanner = "RKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRK";
constexpr std::string_view kTitleLines[] = {
    "             { THE K.V.L ROWSTACK PROGRAM V(7X6) }  ",
    "            ( THE STRONGEST PROGRAM IN THE WORLD! ) ",
    "              VERSION 27/11/2023 + { RISKY+ MODE } ",
    "                    <( + { TURBO LEARN! } )>  ",
    "                BY, [K][V][L] COMPUTER SOFTWARE. ",
    "   Enjoy this Milestone of a program... Kieran.V.Lowell :) ",
};
constexpr std::int16_t kBannerColumn = 11;
// The text lines are placed with a tab past the line width, which the screen
// brings back to column 10.
constexpr std::int16_t kTitleColumn = 90;

constexpr std::string_view kStartPrompt = " PRESS (ENTER) TO START PROGRAM! ";
constexpr std::string_view kGamesPrompt = " ENTER HOW MANY GAMES TO PLAY ";
constexpr std::string_view kSpeedPrompt = " ENTER THE PLAY SPEED (ENTER) = DEFAULT 123456789 ";

// A text that starts at `column`, printed whole and ending its line.
void print_at_column(Game& game, std::int16_t column, std::string_view text) {
  platform::Console& console = game.console();
  // The tab and the text go out in one statement, so nothing can come between the move to the
  // column and the text.
  console.print_statement({console.tab_to_column(column), text});
}

void show_title_screen(Game& game) {
  empty_lines(game, 2);
  print_at_column(game, kBannerColumn, kBanner);
  for (std::string_view line : kTitleLines) {
    empty_lines(game, 2);
    print_at_column(game, kTitleColumn, line);
  }
  empty_lines(game, 2);
  print_at_column(game, kBannerColumn, kBanner);
  empty_lines(game, 2);
}

}  // namespace

void series_start(Game& game) {
  platform::Console& console = game.console();
  console.hide_window();
  console.show_window();
  console.set_screen_mode();
  console.delay_seconds(0.05);
  console.center_window();
  console.clear_screen();
  show_title_screen(game);
  // This only holds the title screen until an answer comes; the text is stored but not tested
  // here.
  console.prompt(kStartPrompt, game.start_answer);
  // The question is asked at least once, and a count of zero or less brings it back.
  do {
    ask_on_cleared_screen(game, kGamesPrompt, game.games_left);
  } while (game.games_left < 1);
  for (;;) {
    ask_on_cleared_screen(game, kSpeedPrompt, game.play_speed);
    // Zero stands for the default and is replaced before the range test: 0 ends the loop with
    // 123456789, while -5 fails the test and is asked again.
    if (game.play_speed == 0) {
      game.play_speed = PLAY_SPEED_DEFAULT;
    }
    if (game.play_speed >= 1) {
      break;
    }
  }
  reset_games_log(game);
  reset_boards_log(game);
}

}  // namespace rowstack
