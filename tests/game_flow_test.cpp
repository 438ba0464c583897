// Whole series driven by typed keys, from the title screen to the end of the
// program: every screen text, every refused answer and the results.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/main_program.h"
#include "tests/support/keyed_game.h"

namespace rowstack::testing {
namespace {

// The screen texts below are compared byte for byte, so doubled blanks and leading blanks count. A
// change to a text in the program needs the same change here.
const std::string kBanner = "RKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRKRK";
// A prompt constant ends at its question mark. What is typed is echoed after one more blank, so
// the row of an answered prompt reads as the constant, a blank and the answer.
const std::string kStartPrompt = " PRESS (ENTER) TO START PROGRAM! ?";
const std::string kGamesPrompt = " ENTER HOW MANY GAMES TO PLAY ?";
const std::string kSpeedPrompt = " ENTER THE PLAY SPEED (ENTER) = DEFAULT 123456789 ?";
const std::string kMenuPrompt = "                          ENTER THE GAME TYPE... ?";
// Game types 1 and 3 ask this pair once for both sides, and type 4 asks the save question alone.
// Type 2 asks the four questions below instead, one pair for each side.
const std::string kUse = " DO YOU WANT TO USE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kSave = " DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kUseO = " DO YOU WANT TO USE THE RKCOMPAIO LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kSaveO = " DO YOU WANT TO SAVE THE RKCOMPAIO LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kUseX = " DO YOU WANT TO USE THE RKCOMPAIX LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kSaveX = " DO YOU WANT TO SAVE THE RKCOMPAIX LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
// Type 2 asks for both sides' AI. Types 1 and 3 ask just for X's, because O is then the human or
// the random player.
const std::string kAiO = " DO YOU WANT TO USE THE RKCOMPAIO AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kAiX = " DO YOU WANT TO USE THE RKCOMPAIX AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kOpening = " NEW! FOR MATCH MODE (ENTER = YES) FOR RISKY+ MODE (ENTER (R) ?";
const std::string kFirst1 = " ENTER WHO MOVES FIRST!  HUMAN(O) = O  RKCOMPAI(X) = X  ?";
const std::string kFirst4 = " ENTER WHO MOVES FIRST!  HUMAN(O) = O  HUMAN(X) = X  ?";
// The leading blank matters: on the turn line this text follows "  LAST MOVE = (...)" directly,
// and the tests join the two without adding a blank.
const std::string kHumanO = " HUMAN(O) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE ?";
const std::string kHumanX = " HUMAN(X) MOVE! ENTER (A-G) & (1-6) FOR YOUR MOVE ?";
const std::string kQuitPrompt = "          PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ?";

// Title, one game, play speed 1: the keys that lead to the menu.
const std::string kToMenu = typed({"", "1", "1"});

// The count must not be negative: the cast would turn it into a huge size and the string could not
// be built.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Used for the first screen of a run and again after a series that did not end with Q, so it also
// shows that nothing of the old board is left on the screen.
void expect_title_screen(const Moment& m) {
  const std::vector<std::string> texts = {
      "             { THE K.V.L ROWSTACK PROGRAM V(7X6) }",
      "            ( THE STRONGEST PROGRAM IN THE WORLD! )",
      "              VERSION 27/11/2023 + { RISKY+ MODE }",
      "                    <( + { TURBO LEARN! } )>",
      "                BY, [K][V][L] COMPUTER SOFTWARE.",
      "   Enjoy this Milestone of a program... Kieran.V.Lowell :)",
  };
  // Screen rows count from 1, so index 0 stays unused and the 30 entries cover rows 1 to 29. Rows
  // without a text must be empty.
  std::vector<std::string> expected(30, "");
  expected[3] = blanks(10) + kBanner;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The six texts stand three rows apart: i = 0 gives row 6, i = 1 row 9, and i = 5 row 21,
    // between the banners on rows 3 and 24.
    expected[6 + 3 * i] = blanks(9) + texts[i];
  }
  expected[24] = blanks(10) + kBanner;
  expected[27] = kStartPrompt;
  for (int r = 1; r <= 29; ++r) {
    EXPECT_EQ(m.row(r), expected[static_cast<std::size_t>(r)]) << "title row " << r;
  }
  // The cursor must wait on the prompt's own row, which the text comparison alone would not show.
  EXPECT_EQ(m.screen.cursor_row(), 27);
}

// Only the prompt on row `row` and what stands above it: a cleared screen.
void expect_alone_on_row(const Moment& m, int row, const std::string& prompt) {
  EXPECT_EQ(m.prompt_row(), prompt);
  EXPECT_EQ(m.screen.cursor_row(), row) << prompt;
  // Text left over from an earlier screen would show below the prompt. Rows above it are not
  // looked at here; a caller that cares checks them itself.
  for (int r = row + 1; r <= 30; ++r) {
    EXPECT_EQ(m.row(r), "") << "row " << r << " below " << prompt;
  }
}

TEST(SeriesStart, TitleScreenNumberOfGamesAndPlaySpeed) {
  // The title takes any text. The games question then gets an empty answer, 0 and -3, all refused,
  // before 2 is taken; the speed question refuses -5 and takes an empty answer as the default.
  KeyedGame t(typed({"anything at all", "", "0", "-3", "2", "-5", ""}));
  EXPECT_EQ(run_program(t.game), 0);
  const auto& w = t.backend.waits;
  // Seven entries give eight waits: one for each entry, and a last one at the menu, where the keys
  // run out. The other tests count their waits the same way.
  ASSERT_EQ(w.size(), 8u);
  expect_title_screen(w[0]);
  // Waits 1 to 4 are the same question, answered by "", "0", "-3" and "2" in turn. Each refusal
  // must clear the screen, or the prompt would move down from row 3.
  for (int i = 1; i <= 4; ++i) {
    expect_alone_on_row(w[i], 3, kGamesPrompt);
    EXPECT_EQ(w[i].row(1), "");
  }
  expect_alone_on_row(w[5], 3, kSpeedPrompt);
  expect_alone_on_row(w[6], 3, kSpeedPrompt);
  // The state at the menu shows which answers were kept: 2 games, and the default speed instead of
  // the refused -5.
  EXPECT_EQ(w[7].state.games_left, 2);
  EXPECT_EQ(w[7].state.play_speed, 123456789);

  // The blank rows are listed in the table too, so that a stray text between the menu lines fails
  // the test.
  const std::string rule = " " + std::string(78, '#');
  const std::vector<std::pair<int, std::string>> menu = {
      {1, ""},
      {2, ""},
      {3, rule},
      {4, ""},
      {5, ""},
      {6, "                               <( THE ENGINE ROOM )>"},
      {7, ""},
      {8, ""},
      {9, "           HUMAN(O) V RKCOMPAI(X) = 1    :   RKCOMPAI(O) V RKCOMPAI(X) = 2"},
      {10, ""},
      {11, "           RANDOM(O) V RKCOMPAI(X) = 3   :   HUMAN(O) V HUMAN(X) = 4"},
      {12, ""},
      {13, ""},
      {14, rule},
      {15, ""},
      {16, kMenuPrompt},
      {17, ""},
  };
  for (const auto& [row, text] : menu) {
    EXPECT_EQ(w[7].row(row), text) << "menu row " << row;
  }
  EXPECT_EQ(w[7].screen.cursor_row(), 16);
}

TEST(SeriesStart, PlaySpeedIsTakenAsTyped) {
  KeyedGame t(kToMenu);
  run_program(t.game);
  // The last wait is the menu, reached with 1 as the speed, so the number typed must replace the
  // default.
  EXPECT_EQ(t.backend.waits.back().state.play_speed, 1);
  EXPECT_EQ(t.backend.waits.back().state.games_left, 1);
}

// One walk through the questions. `asked` has one more item than `entries`, because the last
// question is shown but never answered.
struct OptionCase {
  const char* name;
  std::vector<std::string_view> entries;           // from the game type on
  std::vector<std::pair<int, std::string>> asked;  // row and prompt of every question
  std::vector<std::string> options;                // use_learning x o, save x o, use_ai x o
};

TEST(SeriesOptions, QuestionsOfEachGameTypeAndTheReturnToTheMenu) {
  // An empty answer or Y is kept as "Y", and n or N as "N"; a small y is refused. In the first
  // case "1", "n", "", "N" gives N for both sides' use, Y for both sides' saving and N for X's AI,
  // while O's AI stays empty as it was never asked.
  const std::vector<OptionCase> cases = {
      {"type 1 copies X's learning answers to O",
       {"1", "n", "", "N"},
       {{16, kMenuPrompt}, {18, kUse}, {20, kSave}, {22, kAiX}, {3, kOpening}},
       {"N", "N", "Y", "Y", "N", ""}},
      {"type 3 asks as type 1",
       {"3", "", "n", ""},
       {{16, kMenuPrompt}, {18, kUse}, {20, kSave}, {22, kAiX}, {3, kOpening}},
       {"Y", "Y", "N", "N", "Y", ""}},
      {"type 2 asks every side for itself",
       {"2", "", "n", "N", "", "", "n"},
       {{16, kMenuPrompt},
        {18, kUseO},
        {20, kSaveO},
        {22, kUseX},
        {24, kSaveX},
        {26, kAiO},
        {28, kAiX},
        {3, kOpening}},
       {"N", "Y", "Y", "N", "N", "Y"}},
      {"type 4 asks only the save question and no opening mode",
       {"4", "n"},
       {{16, kMenuPrompt}, {18, kSave}, {3, kFirst4}},
       {"", "", "N", "N", "", ""}},
      {"game types outside 1..4 draw the menu again",
       {"", "0", "5", "-1", "4", ""},
       {{16, kMenuPrompt},
        {16, kMenuPrompt},
        {16, kMenuPrompt},
        {16, kMenuPrompt},
        {16, kMenuPrompt},
        {18, kSave},
        {3, kFirst4}},
       {"", "", "Y", "Y", "", ""}},
      {"a refused y returns to the menu; earlier answers stay",
       {"1", "Y", "y", "4", ""},
       {{16, kMenuPrompt}, {18, kUse}, {20, kSave}, {16, kMenuPrompt}, {18, kSave}, {3, kFirst4}},
       {"Y", "Y", "Y", "Y", "", ""}},
      {"a refused text stays where no later question overwrites it",
       {"2", "", "", "", "", "N ", "1", "n", "n", "n"},
       {{16, kMenuPrompt},
        {18, kUseO},
        {20, kSaveO},
        {22, kUseX},
        {24, kSaveX},
        {26, kAiO},
        {16, kMenuPrompt},
        {18, kUse},
        {20, kSave},
        {22, kAiX},
        {3, kOpening}},
       {"N", "N", "N", "N", "N", "N "}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys = kToMenu;
    for (std::string_view entry : c.entries) {
      keys += typed({entry});
    }
    KeyedGame t(keys);
    EXPECT_EQ(run_program(t.game), 0);
    const auto& w = t.backend.waits;
    // The first three waits are the title, the number of games and the speed, so question i of the
    // case is wait 3 + i.
    ASSERT_EQ(w.size(), 3 + c.asked.size());
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      EXPECT_EQ(w[3 + i].prompt_row(), c.asked[i].second) << "question " << i;
      // The row matters as well as the text: questions that follow each other stand two rows apart
      // on the menu screen, while the opening mode and first mover questions start a cleared one
      // on row 3.
      EXPECT_EQ(w[3 + i].screen.cursor_row(), c.asked[i].first) << "question " << i;
    }
    const GameState& s = w.back().state;
    // The order must match `options`: X before O in each pair, then use, save and AI.
    EXPECT_EQ((std::vector<std::string>{s.use_learning[side_x], s.use_learning[side_o],
                                        s.save_learning[side_x], s.save_learning[side_o], s.use_ai[side_x],
                                        s.use_ai[side_o]}),
              c.options);
  }
}

TEST(SeriesOptions, OpeningModeAndFirstMoverAskAgainOnAClearedScreen) {
  // "Y", "M" and "RISKY" are refused as opening modes before "r" is taken. The first mover
  // question then refuses "" and "Z" before it takes "o".
  KeyedGame t(kToMenu + typed({"1", "", "", "", "Y", "M", "RISKY", "r", "", "Z", "o"}));
  run_program(t.game);
  const auto& w = t.backend.waits;
  // Three entries to the menu and eleven more make 14, plus the wait at the first turn. The
  // opening question is thus waits 7 to 10, and the first mover question 11 to 13.
  ASSERT_EQ(w.size(), 15u);
  for (int i = 7; i <= 10; ++i) {
    expect_alone_on_row(w[i], 3, kOpening);
  }
  for (int i = 11; i <= 13; ++i) {
    expect_alone_on_row(w[i], 3, kFirst1);
  }
  const Moment& first_turn = w[14];
  // Both answers were typed in small letters but are kept as capitals.
  EXPECT_EQ(first_turn.state.opening_mode, "R");
  EXPECT_EQ(first_turn.state.first_mover_choice, "O");
  EXPECT_EQ(first_turn.row(18), "          A1=      B1=      C1=      D1=      E1=      F1=      G1=");
  EXPECT_EQ(first_turn.row(3), "          A6=      B6=      C6=      D6=      E6=      F6=      G6=");
  EXPECT_EQ(first_turn.row(21), "  LAST MOVE = ()" + kHumanO);
  EXPECT_EQ(first_turn.screen.cursor_row(), 21);
}

TEST(SeriesOptions, EmptyOpeningAnswerIsMatchMode) {
  KeyedGame t(kToMenu + typed({"1", "", "", "", "", "O"}));
  run_program(t.game);
  // The empty answer is kept as an empty text, not as a letter for the mode, so code that tests
  // the mode must expect "".
  EXPECT_EQ(t.backend.waits.back().state.opening_mode, "");
  EXPECT_EQ(t.backend.waits.back().prompt_row(), "  LAST MOVE = ()" + kHumanO);
}

// A drawn game with X moving first, and one that O wins with the 42nd move.
const std::vector<std::string_view> kDrawnGame = {
    "C1", "A1", "E1", "A2", "A3", "G1", "F1", "D1", "E2", "A4", "G2", "F2", "C2", "C3",
    "E3", "G3", "F3", "E4", "F4", "C4", "F5", "F6", "G4", "D2", "A5", "D3", "B1", "B2",
    "B3", "B4", "D4", "G5", "B5", "D5", "E5", "G6", "B6", "D6", "E6", "C5", "C6", "A6"};
// X makes the odd moves and O the even ones. O holds C3, C4 and C5 from moves 16, 32 and 36, and
// C6 as move 42 completes four in the column while it fills the board.
const std::vector<std::string_view> kLastMoveWin = {
    "A1", "F1", "D1", "C1", "F2", "F3", "A2", "B1", "C2", "D2", "A3", "F4", "E1", "G1",
    "B2", "C3", "B3", "G2", "E2", "B4", "E3", "A4", "G3", "B5", "F5", "B6", "G4", "D3",
    "D4", "E4", "G5", "C4", "A5", "G6", "D5", "C5", "F6", "D6", "A6", "E5", "E6", "C6"};

// Adds an Enter after each cell, so every move is an entry of its own and costs one wait.
std::string moves(const std::vector<std::string_view>& cells) {
  std::string keys;
  for (std::string_view cell : cells) {
    keys += typed({cell});
  }
  return keys;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on one character after each match, so overlapping matches would all count. The
  // separators looked for below begin with a blank followed by dashes, so they cannot overlap.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}
// Counts CR LF pairs: a last line without its line end would not be counted, nor would one that
// ends in LF alone.
std::size_t count_lines(const std::string& text) { return count_of(text, "\r\n"); }

TEST(Series, HumanSeriesOfADrawAWinAndAWinWithTheLastCellThenANewSeries) {
  // Game 2 starts with O; its refused entries come first.
  const std::vector<std::string_view> second_game = {"D2", "",   "a7", "1A", "b",  "A1 ", "A1", "b1",
                                                     "A1", "A2", "B2", "A3", "B3", "G1",  "B4"};
  // Six entries lead to the first turn. The save question is answered "n", which is why no
  // learning file may exist at the end.
  KeyedGame t(typed({"", "3", "1", "4", "n", "X"}) + moves(kDrawnGame) + moves(second_game) +
              moves(kLastMoveWin) + typed({"n"}));
  // Both logs get old text first, so that the test can tell whether a new series empties them or
  // adds to them.
  t.folder.write("LASTGAMESSAVED.TXT", "from the series before\r\n");
  t.folder.write("LASTBOARDSSAVED.TXT", "from the series before\r\n");
  EXPECT_EQ(run_program(t.game), 0);
  const auto& w = t.backend.waits;
  const std::size_t options = 6;
  // Six option waits, 42 moves, 15 entries of game 2 with its refusals, 42 moves, then the quit
  // question and the new title: 107 waits.
  ASSERT_EQ(w.size(), options + 42 + second_game.size() + 42 + 2);

  // Game 1: X begins; the turn line stands below the board.
  EXPECT_EQ(w[options].row(21), "  LAST MOVE = ()" + kHumanX);
  // A move is written as cell, side and two-digit move number: C1 by X as move 1 is C1X01. The
  // board below shows the same mark without the cell name.
  EXPECT_EQ(w[options + 1].row(21), "  LAST MOVE = (C1X01)" + kHumanO);
  EXPECT_EQ(w[options + 1].row(18), "          A1=      B1=      C1= X01  D1=      E1=      F1=      G1=");

  // Game 2: O begins; refused entries redraw the same question and change nothing.
  const std::size_t g2 = options + 42;
  // Entries 0 to 5 are refused: D2 has nothing under it, and the others are empty or not in the
  // form of a cell on the board, "A1 " because of its trailing blank. Wait g2 + 6 is the one where
  // "A1" is taken.
  for (std::size_t i = g2; i <= g2 + 6; ++i) {
    EXPECT_EQ(w[i].prompt_row(), "  LAST MOVE = ()" + kHumanO) << i;
    EXPECT_EQ(w[i].state.move_count, 0) << i;
    EXPECT_EQ(w[i].row(18), "          A1=      B1=      C1=      D1=      E1=      F1=      G1=");
  }
  EXPECT_EQ(w[g2 + 7].prompt_row(), "  LAST MOVE = (A1O01)" + kHumanX);
  EXPECT_EQ(w[g2 + 8].prompt_row(), "  LAST MOVE = (B1X02)" + kHumanO);
  // The small "b1" is taken as B1. The history is indexed by move number from 1, so entry 2 is X's
  // reply.
  EXPECT_EQ(cell_name(w[g2 + 8].state.move_history[2]), "B1");
  // A1 is typed again when it is already filled: the same player is asked again, and the last move
  // stays B1X02.
  EXPECT_EQ(w[g2 + 9].prompt_row(), "  LAST MOVE = (B1X02)" + kHumanO);

  // Game 3: X begins again; O's 42nd move wins.
  const std::size_t g3 = g2 + second_game.size();
  EXPECT_EQ(w[g3].prompt_row(), "  LAST MOVE = ()" + kHumanX);
  // X won game 2 with B4 on move 8, above B1, B2 and B3; game 1 was the draw.
  EXPECT_EQ(w[g3].state.wins[side_x], 1);
  EXPECT_EQ(w[g3].state.draws, 1);
  EXPECT_EQ(text_of(w[g3].state.last_result), "(X)WIN!");

  // The statistics stand under the last board, which is not cleared.
  const Moment& stats = w[g3 + 42];
  // Row 3 is the top row of the board. The odd numbers belong to X and the even ones to O, with
  // the winning C6 as O42.
  EXPECT_EQ(stats.row(3), "          A6= X39  B6= O26  C6= O42  D6= O38  E6= X41  F6= X37  G6= O34");
  EXPECT_EQ(stats.row(21), "          WINS(O) = 1   WINS(X) = 1   DRAWS = 1   GAMES = 3");
  EXPECT_EQ(stats.row(22), "          LAST MOVE = (C6O42)  LAST RESULT = (O)WIN!  LEARN(TT) = 0");
  EXPECT_EQ(stats.row(23), kQuitPrompt);
  // The move count is 41 here although 42 moves were made and the last move reads C6O42. The board
  // also counts as full even though the game was won and not drawn.
  EXPECT_EQ(stats.state.move_count, 41);
  EXPECT_EQ(stats.state.board_full, 1);
  EXPECT_EQ(stats.state.games_played, 3);
  EXPECT_EQ(stats.state.games_left, 0);
  EXPECT_FALSE(t.folder.exists("RORUZO8Z8UDOZ1.TXT"));
  EXPECT_FALSE(t.folder.exists("RORUZO8Z8UDOZ2.TXT"));
  // The logs hold this series alone: a line per move and a separator per game,
  // and the final board of every game.
  const std::string games_log = t.folder.read("LASTGAMESSAVED.TXT");
  const std::string boards_log = t.folder.read("LASTBOARDSSAVED.TXT");
  EXPECT_EQ(games_log.find("before"), std::string::npos);
  EXPECT_EQ(boards_log.find("before"), std::string::npos);
  // The games have 42, 8 and 42 moves, and three separators follow: 95 lines. Refused entries must
  // not reach the log.
  EXPECT_EQ(count_lines(games_log), 42 + 8 + 42 + 3);
  EXPECT_EQ(count_of(games_log, " " + std::string(96, '-') + "\r\n"), 3);
  EXPECT_EQ(count_of(boards_log, " GAMEPLD ="), 3);
  // The number of the game is written with its final board, so game 3 must appear exactly once.
  EXPECT_EQ(count_of(boards_log, " GAMEPLD = 3 \r\n"), 1);
  EXPECT_EQ(count_of(boards_log, " " + std::string(69, '-') + "\r\n"), 3);

  // Any answer but Q starts a new series with every variable cleared.
  const Moment& again = w.back();
  expect_title_screen(again);
  // A value left over from the old series would change the new one, for example the side that
  // starts or the totals under the board, so fields of several kinds are checked.
  EXPECT_EQ(again.state.game_type, 0);
  EXPECT_EQ(again.state.next_first_mover, Mark::none);
  EXPECT_EQ(again.state.wins[side_o], 0);
  EXPECT_EQ(again.state.draws, 0);
  EXPECT_EQ(again.state.save_learning[side_x], "");
  EXPECT_EQ(again.state.last_result, GameResult::none);
  EXPECT_EQ(again.state.quit_answer, "");
  EXPECT_EQ(again.state.board_cells, Board{});  // the full board of game 3 is gone
  EXPECT_EQ(again.state.move_count, 0);
  EXPECT_EQ(again.state.play_speed, 0);
}

TEST(Series, OnlyQEndsTheProgram) {
  // X fills A1 to A4 and wins on move 7, the shortest way to the quit question.
  const std::string series =
      typed({"", "1", "1", "4", "n", "X"}) + moves({"A1", "B1", "A2", "B2", "A3", "B3", "A4"});
  // Only the single letter, large or small, ends the program. A longer word or a leading blank
  // counts as another answer.
  const std::vector<std::pair<std::string_view, bool>> answers = {
      {"Q", true}, {"q", true}, {"QUIT", false}, {" Q", false}, {"n", false}, {"", false}};
  for (const auto& [answer, ends] : answers) {
    SCOPED_TRACE(std::string(answer));
    // After Q the "k" answers the final key wait. After any other answer it goes to the new
    // title's prompt, where it stands without an Enter and the title stays the last screen.
    KeyedGame t(series + typed({answer}) + "k");
    EXPECT_EQ(run_program(t.game), 0);
    const Moment& last = t.backend.waits.back();
    if (ends) {
      EXPECT_EQ(last.row(30), "Press any key to continue");
      // The quit row is still on the screen at the end, with the answer echoed as it was typed.
      EXPECT_EQ(last.row(23), kQuitPrompt + " " + std::string(answer));
      EXPECT_EQ(last.row(22), "          LAST MOVE = (A4X07)  LAST RESULT = (X)WIN!  LEARN(TT) = 0");
    } else {
      expect_title_screen(last);
    }
  }
}

// The first mover of every game, from the first draw of each game.
std::vector<std::string> first_movers(const std::vector<DrawMoment>& draws) {
  std::vector<std::string> sides;
  // No game has the number -1, so the first game, with 0 games played, is also taken as new.
  std::int64_t game = -1;
  for (const DrawMoment& m : draws) {
    // A draw counts when no move has been made and a side is already set. Later draws of the same
    // game have the same games_played and are skipped, so each game gives one entry.
    if (m.move_count == 0 && m.move_side != "" && m.games_played != game) {
      game = m.games_played;
      sides.push_back(m.move_side);
    }
  }
  return sides;
}

TEST(Series, ComputerSeriesAlternateTheFirstMoverAndCountEveryGame) {
  struct Case {
    const char* name;
    std::vector<std::string_view> options;
    std::string second_head;  // thinking line of side O
  };
  // Neither type asks who moves first, and no moves are typed, so after the opening mode the next
  // entry is already the "q" for the quit question.
  const std::vector<Case> cases = {
      {"computer against computer",
       {"2", "n", "n", "n", "n", "", "", "", "q"},
       " RKCOMPAI(O) THINKING!....GMS("},
      {"random against computer", {"3", "n", "n", "", "r", "q"}, " RANDOM(O) THINKING!......GMS("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys = typed({"", "4", "1"});
    for (std::string_view entry : c.options) {
      keys += typed({entry});
    }
    KeyedGame t(keys);
    // Must be set before the program runs: the first movers and the thinking lines below are both
    // read from the recorded draws.
    t.backend.record_draws = true;
    EXPECT_EQ(run_program(t.game), 0);
    const GameState& s = t.game;
    EXPECT_EQ(s.games_played, 4);
    // A game ends in exactly one of the three results, so their sum must equal the games played.
    EXPECT_EQ(s.wins[side_x] + s.wins[side_o] + s.draws, 4);
    const std::vector<std::string> firsts = first_movers(t.backend.draws);
    ASSERT_EQ(firsts.size(), 4u);
    // Who starts game 1 is left open; from then on the starting side must change with each game.
    for (std::size_t i = 1; i < firsts.size(); ++i) {
      EXPECT_NE(firsts[i], firsts[i - 1]);
    }
    // Every thinking line below the board shows the game in progress and the
    // result of the game before.
    std::set<std::string> heads;
    for (const DrawMoment& m : t.backend.draws) {
      if (m.row_21.find("THINKING!") == std::string::npos) {
        continue;
      }
      const std::string head = m.move_side == "X" ? " RKCOMPAI(X) THINKING!....GMS(" : c.second_head;
      // games_played counts finished games, so the line shows one more. In game 2 after a win by X
      // it ends in "GMS( 2 ) LAST(GM) (X)WIN!".
      std::string expected = "  LAST MOVE = (" + m.last_move + ")" + head + " " +
                             std::to_string(m.games_played + 1) + " ) LAST(GM) " + m.last_result;
      // In the first game there is no last result, which leaves a blank at the end of the expected
      // text, while the screen row is compared without trailing blanks.
      while (!expected.empty() && expected.back() == ' ') {
        expected.pop_back();
      }
      EXPECT_EQ(m.row_21, expected);
      heads.insert(head);
    }
    // Both sides must have been seen thinking; without this the loop would also pass if no
    // thinking line had been drawn at all.
    EXPECT_EQ(heads.size(), 2u);
    const Moment& end = t.backend.waits.back();
    EXPECT_EQ(end.row(30), "Press any key to continue");
    EXPECT_EQ(end.row(21), "          WINS(O) = " + std::to_string(s.wins[side_o]) +
                               "   WINS(X) = " + std::to_string(s.wins[side_x]) +
                               "   DRAWS = " + std::to_string(s.draws) + "   GAMES = 4");
  }
}

TEST(Series, HumanAgainstComputerTakesTurnsAndPassesTheFirstMove) {
  KeyedGame t(typed({"", "2", "1", "1", "n", "n", "", "", "O", "q"}));
  // The human's moves are made up as the turns come, so the typed keys hold just the answers and
  // the final "q".
  t.backend.play_humans = true;
  EXPECT_EQ(run_program(t.game), 0);
  const GameState& s = t.game;
  EXPECT_EQ(s.games_played, 2);
  EXPECT_EQ(s.wins[side_x] + s.wins[side_o] + s.draws, 2);
  // One list for each game, indexed by the games finished so far: 0 during the first game, 1
  // during the second.
  std::vector<const Moment*> human_turns[2];
  for (const Moment& m : t.backend.waits) {
    if (m.prompt_row().find(kHumanO) != std::string::npos) {
      human_turns[m.state.games_played].push_back(&m);
    }
  }
  ASSERT_FALSE(human_turns[0].empty());
  ASSERT_FALSE(human_turns[1].empty());
  // Game 1 begins with human O, game 2 with computer X; then they alternate.
  EXPECT_EQ(human_turns[0].front()->prompt_row(), "  LAST MOVE = ()" + kHumanO);
  for (int game = 0; game < 2; ++game) {
    for (const Moment* m : human_turns[game]) {
      // In game 1 the human starts and is asked after 0, 2, 4 moves; in game 2 after 1, 3, 5. The
      // remainder therefore equals the game's index.
      EXPECT_EQ(m->state.move_count % 2, game) << m->prompt_row();
      // Before the first move there is no last mover to compare.
      if (m->state.move_count > 0) {
        EXPECT_EQ(m->state.last_move_side, Mark::x);
      }
    }
  }
  EXPECT_EQ(t.backend.waits.back().row(30), "Press any key to continue");
}

TEST(Series, ComputerOpensFromTheSetOfItsMode) {
  struct Case {
    std::string_view mode;
    std::set<std::string> cells;
  };
  // The set for the empty answer is the three middle columns, and for R all seven. The cells are
  // all in row 1, the only row open on an empty board.
  const std::vector<Case> cases = {
      {"", {"C1", "D1", "E1"}},
      {"R", {"A1", "B1", "C1", "D1", "E1", "F1", "G1"}},
  };
  for (const Case& c : cases) {
    // The same mode is tried at several clock values, and the opening cell may differ between them
    // as long as it stays in the set.
    for (std::int64_t clock : {1'000, 9'999'999, 50'000'123, 86'399'000}) {
      KeyedGame t(kToMenu + typed({"1", "", "", "", c.mode, "X"}), clock);
      run_program(t.game);
      const GameState& s = t.backend.waits.back().state;
      // The keys run out at the human's first turn, so the computer's opening is the one move made
      // and stands at index 1 of the history.
      EXPECT_EQ(s.move_count, 1);
      const std::string opening(cell_name(s.move_history[1]));
      EXPECT_TRUE(c.cells.count(opening)) << opening << " mode " << c.mode;
    }
  }
}

}  // namespace
}  // namespace rowstack::testing
