// The two logs after whole scripted series: every applied move leaves one
// line in the games log, every game its final board, and separators close
// each game in both files.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/main_program.h"
#include "tests/support/keyed_game.h"

namespace rowstack {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

const std::string kGameSeparator = " " + std::string(96, '-');
const std::string kBoardSeparator = " " + std::string(69, '-');

// Two games between humans, each won on its seventh move: X begins the first
// game, so O begins the second.
TEST(LogsAfterASeries, HumanAgainstHuman) {
  testing::KeyedGame t(testing::typed({"",   "2",  "1",  "4",  "N",  "X",  "D1", "D2", "C1", "C2", "E1",
                                       "E2", "B1", "G1", "A1", "G2", "A2", "G3", "A3", "F1", "A4", "Q"}) +
                       "k");
  EXPECT_EQ(run_program(t.game), 0);

  const auto games = lines_of(t.folder.read("LASTGAMESSAVED.TXT"));
  ASSERT_EQ(games.size(), 7u + 1 + 8 + 1);
  // The openings of the built-in table decide the first line of each game.
  EXPECT_EQ(
      games[0],
      " GAMEPLD = 1  :  MOVENUM =  1  :  MOVTYPN = X :  MOVMADE = D1 : (O)SCORE = 110  : (X)SCORE =-10 ");
  EXPECT_EQ(
      games[8],
      " GAMEPLD = 2  :  MOVENUM =  1  :  MOVTYPN = O :  MOVMADE = G1 : (O)SCORE =-379  : (X)SCORE = 479 ");
  const std::vector<std::string> moves = {"D1", "D2", "C1", "C2", "E1", "E2", "B1", "G1",
                                          "A1", "G2", "A2", "G3", "A3", "F1", "A4"};
  const std::regex shares(R"( : \(O\)SCORE =(-\d+| \d+) {2}: \(X\)SCORE =(-\d+| \d+) )");
  for (std::size_t k = 0, line = 0; k < moves.size(); ++k, ++line) {
    if (k == 7) {
      EXPECT_EQ(games[line++], kGameSeparator);
    }
    const bool first_game = k < 7;
    const std::size_t number = first_game ? k + 1 : k - 6;
    const char* side = (number % 2 == 1) == first_game ? "X" : "O";
    std::ostringstream prefix;
    prefix << " GAMEPLD = " << (first_game ? 1 : 2) << "  :  MOVENUM =  " << number
           << "  :  MOVTYPN = " << side << " :  MOVMADE = " << moves[k];
    EXPECT_EQ(games[line].rfind(prefix.str(), 0), 0u) << games[line];
    EXPECT_TRUE(std::regex_match(games[line].substr(prefix.str().size()), shares)) << games[line];
  }
  EXPECT_EQ(games.back(), kGameSeparator);

  const std::string boards = t.folder.read("LASTBOARDSSAVED.TXT");
  const std::string game_1 =
      " GAMEPLD = 1 \r\n"
      "\r\n     A6=      B6=      C6=      D6=      E6=      F6=      G6=    \r\n"
      "\r\n     A5=      B5=      C5=      D5=      E5=      F5=      G5=    \r\n"
      "\r\n     A4=      B4=      C4=      D4=      E4=      F4=      G4=    \r\n"
      "\r\n     A3=      B3=      C3=      D3=      E3=      F3=      G3=    \r\n"
      "\r\n     A2=      B2=      C2= O04  D2= O02  E2= O06  F2=      G2=    \r\n"
      "\r\n     A1=      B1= X07  C1= X03  D1= X01  E1= X05  F1=      G1=    \r\n" +
      kBoardSeparator + "\r\n";
  const std::string game_2 =
      " GAMEPLD = 2 \r\n"
      "\r\n     A6=      B6=      C6=      D6=      E6=      F6=      G6=    \r\n"
      "\r\n     A5=      B5=      C5=      D5=      E5=      F5=      G5=    \r\n"
      "\r\n     A4= X08  B4=      C4=      D4=      E4=      F4=      G4=    \r\n"
      "\r\n     A3= X06  B3=      C3=      D3=      E3=      F3=      G3= O05\r\n"
      "\r\n     A2= X04  B2=      C2=      D2=      E2=      F2=      G2= O03\r\n"
      "\r\n     A1= X02  B1=      C1=      D1=      E1=      F1= O07  G1= O01\r\n" +
      kBoardSeparator + "\r\n";
  EXPECT_EQ(boards, game_1 + game_2);
}

// A series of computers: one line per move of every game, each block closed by
// its separator, and the board log holding every final board in order.
TEST(LogsAfterASeries, ComputerAgainstComputer) {
  testing::KeyedGame t(testing::typed({"", "3", "1", "2", "N", "N", "N", "N", "Y", "Y", "", "Q"}) + "k");
  EXPECT_EQ(run_program(t.game), 0);

  const auto games = lines_of(t.folder.read("LASTGAMESSAVED.TXT"));
  const auto boards = lines_of(t.folder.read("LASTBOARDSSAVED.TXT"));
  ASSERT_EQ(boards.size(), 3u * 14);
  int game = 1;
  int move = 0;
  for (const auto& line : games) {
    if (line == kGameSeparator) {
      // The board log's entry of this game holds exactly its moves.
      int filled = 0;
      for (int r = 1; r < 14; ++r) {  // after the header
        const auto& row = boards[(game - 1) * 14 + r];
        for (std::size_t at = row.find("= "); at != std::string::npos; at = row.find("= ", at + 1)) {
          filled += row[at + 2] != ' ';
        }
      }
      EXPECT_EQ(boards[(game - 1) * 14], " GAMEPLD = " + std::to_string(game) + " ");
      EXPECT_EQ(filled, move) << "game " << game;
      EXPECT_EQ(boards[(game - 1) * 14 + 13], kBoardSeparator);
      ++game;
      move = 0;
      continue;
    }
    ++move;
    std::ostringstream prefix;
    prefix << " GAMEPLD = " << game << "  :  MOVENUM =  " << move << "  :  MOVTYPN = ";
    EXPECT_EQ(line.rfind(prefix.str(), 0), 0u) << line;
  }
  EXPECT_EQ(game, 4);
  EXPECT_EQ(games.back(), kGameSeparator);
}

}  // namespace
}  // namespace rowstack
