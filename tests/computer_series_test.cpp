// A whole series of computer against computer, both evaluations on, run by
// the scripted driver: every game's final board in the board log gives its
// moves in order, and replaying them shows that each side took every win and
// block its search found, from the third move of the game on.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "tactics/win_or_block.h"
#include "tests/support/driver_run.h"
#include "tests/support/evaluator_boards.h"

namespace rowstack {
namespace {

// One game's moves in order: the cell names, and the letter of each mover.
struct PlayedGame {
  std::vector<std::string> cells;
  std::string letters;
};

// The games of a board log, each read from its six row lines: every cell
// "A6= X07" names its mark and the number of the move that filled it.
std::vector<PlayedGame> games_of_board_log(const std::string& log) {
  std::vector<PlayedGame> games;
  std::istringstream lines(log);
  std::array<std::pair<std::string, char>, kCells + 1> by_number{};
  int filled = 0;
  for (std::string line; std::getline(lines, line);) {
    for (int column = 0; column < kColumns; ++column) {
      for (int row = 1; row <= kRows; ++row) {
        const std::string label = std::string(cell_name(cell_index(column, row))) + "= ";
        const auto at = line.find(label);
        if (at == std::string::npos || line.size() < at + label.size() + 3) continue;
        const std::string text = line.substr(at + label.size(), 3);
        if (text[0] == ' ') continue;
        const int number = std::stoi(text.substr(1));
        by_number.at(number) = {std::string(cell_name(cell_index(column, row))), text[0]};
        ++filled;
      }
    }
    if (line.find("G1= ") != std::string::npos) {  // row 1 closes a board
      PlayedGame game;
      for (int k = 1; k <= filled; ++k) {
        game.cells.push_back(by_number[k].first);
        game.letters += by_number[k].second;
      }
      games.push_back(game);
      by_number = {};
      filled = 0;
    }
  }
  return games;
}

TEST(ComputerSeries, BothComputersTakeEveryWinAndBlockTheirSearchFinds) {
  const testing::TempFolder folder;
  // Title, 12 games, play speed 1, type 2; neither side uses or saves its
  // learning, both use their evaluation; MATCH mode; at the end Q and a key.
  const int kGames = 12;
  const std::string keys = "\n" + std::to_string(kGames) + "\n1\n2\nN\nN\nN\nN\n\n\n\nQ\nk";
  EXPECT_EQ(testing::run_driver(folder, keys, "--clock-ms 45296789").exit_code, 0);

  const std::vector<PlayedGame> games = games_of_board_log(folder.read("LASTBOARDSSAVED.TXT"));
  ASSERT_EQ(games.size(), static_cast<std::size_t>(kGames));
  int wins[2] = {0, 0}, blocks[2] = {0, 0};  // X, O
  for (std::size_t g = 0; g < games.size(); ++g) {
    const PlayedGame& game = games[g];
    std::string x, o;
    for (std::size_t k = 0; k < game.cells.size(); ++k) {
      const char mover = game.letters[k];
      if (k >= 2) {
        GameState s = testing::board_with(x, o);
        const Side side = mover == 'X' ? side_x : side_o;
        find_win_or_block(s, side);
        SCOPED_TRACE("game " + std::to_string(g + 1) + ", move " + std::to_string(k + 1) + "\n" +
                     testing::picture(s));
        if (s.chosen_move != kNoCell) {
          EXPECT_EQ(game.cells[k], cell_name(s.chosen_move));
          (s.win_found[side] ? wins : blocks)[mover == 'X' ? 0 : 1] += 1;
        }
      }
      (mover == 'X' ? x : o) += game.cells[k] + " ";
    }
  }
  EXPECT_GT(wins[0], 0);
  EXPECT_GT(wins[1], 0);
  EXPECT_GT(blocks[0], 0);
  EXPECT_GT(blocks[1], 0);
}

}  // namespace
}  // namespace rowstack
