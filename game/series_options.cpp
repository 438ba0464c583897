/*
 * Settles the options of a series by writing answers straight into the game state. The menu and
 * the yes-or-no questions form one loop that starts over when an answer is refused, while the
 * opening mode and the first mover have loops of their own and never lead back to the menu. Once
 * the choices are made, a call of the move routine without a side draws the board, and the first
 * mover goes back to the caller.
 */
#include "game/series_options.h"

#include <string_view>

#include "game/move_routine.h"
#include "game/screen_questions.h"

namespace rowstack {

namespace {

constexpr std::string_view kMenuRule =
    " ############################################################################## ";
constexpr std::string_view kMenuHeading = "                               <( THE ENGINE ROOM )> ";
constexpr std::string_view kMenuLine1 =
    "           HUMAN(O) V RKCOMPAI(X) = 1    :   RKCOMPAI(O) V RKCOMPAI(X) = 2 ";
constexpr std::string_view kMenuLine2 =
    "           RANDOM(O) V RKCOMPAI(X) = 3   :   HUMAN(O) V HUMAN(X) = 4 ";
constexpr std::string_view kGameTypePrompt = "                          ENTER THE GAME TYPE... ";

// The yes-or-no option questions and the variable each answer goes to: an
// option of one side.
struct OptionQuestion {
  std::string_view prompt;
  // A pointer to a member of the state, so that one question can name any per-side option and
  // ask_yes_no needs no case for each.
  PerSide<Text> GameState::*option;
  Side side;
};
// Asked under side X; ask_type_options copies the accepted answer to side O.
constexpr OptionQuestion kUseLearning{" DO YOU WANT TO USE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ",
                                      &GameState::use_learning, side_x};
constexpr OptionQuestion kSaveLearning{" DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ",
                                       &GameState::save_learning, side_x};
constexpr OptionQuestion kUseAiX{" DO YOU WANT TO USE THE RKCOMPAIX AI (ENTER = YES) OR (N FOR NO) ",
                                 &GameState::use_ai, side_x};
// Type 2 asks every question of each computer side for that side alone.
constexpr OptionQuestion kTypeTwoQuestions[] = {
    {" DO YOU WANT TO USE THE RKCOMPAIO LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::use_learning,
     side_o},
    {" DO YOU WANT TO SAVE THE RKCOMPAIO LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::save_learning,
     side_o},
    {" DO YOU WANT TO USE THE RKCOMPAIX LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::use_learning,
     side_x},
    {" DO YOU WANT TO SAVE THE RKCOMPAIX LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::save_learning,
     side_x},
    {" DO YOU WANT TO USE THE RKCOMPAIO AI (ENTER = YES) OR (N FOR NO) ", &GameState::use_ai, side_o},
    kUseAiX,
};

constexpr std::string_view kOpeningPrompt = " NEW! FOR MATCH MODE (ENTER = YES) FOR RISKY+ MODE (ENTER (R) ";

// A yes-or-no option question one empty line below the one before.
bool ask_yes_no(Game& game, const OptionQuestion& question) {
  // A reference into the game state: the prompt fills it and yes_no_answer rewrites it in place,
  // so later code reads the normalised letter and not what was typed.
  Text& answer = (game.*question.option)[question.side];
  empty_lines(game, 1);
  game.console().prompt(question.prompt, answer);
  return yes_no_answer(answer);
}

void show_menu(Game& game) {
  platform::Console& console = game.console();
  console.clear_screen();
  empty_lines(game, 2);
  console.print_statement({kMenuRule});
  empty_lines(game, 2);
  console.print_statement({kMenuHeading});
  empty_lines(game, 2);
  console.print_statement({kMenuLine1});
  empty_lines(game, 1);
  console.print_statement({kMenuLine2});
  empty_lines(game, 2);
  console.print_statement({kMenuRule});
  empty_lines(game, 1);
  // The number is stored unchecked. ask_type_options refuses anything but 1 to 4 in its default
  // case, so a 7 just brings the menu up again.
  console.prompt(kGameTypePrompt, game.game_type);
}

// The option questions of the chosen game type; false on a refused answer,
// which sends the player back to the menu with every answer kept so far.
bool ask_type_options(Game& game) {
  switch (game.game_type) {
    case 1:
    case 3:
      // One answer serves both sides.
      if (!ask_yes_no(game, kUseLearning)) {
        return false;
      }
      // Copied only after the check, so a refused answer for side X leaves the setting of side O
      // as it was.
      game.use_learning[side_o] = game.use_learning[side_x];
      if (!ask_yes_no(game, kSaveLearning)) {
        return false;
      }
      game.save_learning[side_o] = game.save_learning[side_x];
      return ask_yes_no(game, kUseAiX);
    case 2:
      for (const OptionQuestion& question : kTypeTwoQuestions) {
        if (!ask_yes_no(game, question)) {
          return false;
        }
      }
      return true;
    case 4:
      // Only saving is asked here; use_learning and use_ai keep the values they had.
      if (!ask_yes_no(game, kSaveLearning)) {
        return false;
      }
      game.save_learning[side_o] = game.save_learning[side_x];
      return true;
    default:
      return false;
  }
}

void ask_opening_mode(Game& game) {
  for (;;) {
    ask_on_cleared_screen(game, kOpeningPrompt, game.opening_mode);
    // Folded before the test, so the state ends up holding either an empty text or a capital R.
    // Any other text clears the screen and asks again.
    if (game.opening_mode == "r") {
      game.opening_mode = "R";
    }
    if (game.opening_mode == "" || game.opening_mode == "R") {
      return;
    }
  }
}

// Some types ask who moves first, the others draw it.
Mover settle_first_mover(Game& game, const GameType& type) {
  if (!type.first_mover_question.empty()) {
    for (;;) {
      ask_on_cleared_screen(game, type.first_mover_question, game.first_mover_choice);
      if (game.first_mover_choice == "o") {
        game.first_mover_choice = "O";
      }
      if (game.first_mover_choice == "x") {
        game.first_mover_choice = "X";
      }
      // An empty text matches neither letter, so unlike in the yes-or-no questions it is no answer
      // here and the question comes back.
      if (game.first_mover_choice == "O") {
        return type.o;
      }
      if (game.first_mover_choice == "X") {
        return type.x;
      }
    }
  }
  game.console().clear_screen();
  game.random_pick = 0;
  game.random_pick = game.random().random_draw(2);
  // The draw is from two numbers: 1 starts the X mover of the type, 2 the O mover.
  return game.random_pick == 1 ? type.x : type.o;
}

}  // namespace

bool yes_no_answer(Text& answer) {
  // The empty text is filled in before the final test, which is what makes it count as yes. Only
  // the empty text and "n" are rewritten, so a lower-case "y" is refused like any other text.
  if (answer.empty()) {
    answer = "Y";
  }
  if (answer == "n") {
    answer = "N";
  }
  return answer == "Y" || answer == "N";
}

Mover ask_series_options(Game& game) {
  for (;;) {
    show_menu(game);
    if (ask_type_options(game)) {
      break;
    }
  }
  // Type 4 skips the question and leaves opening_mode as it was.
  if (game.game_type != 4) {
    ask_opening_mode(game);
  }
  // The menu takes only the number of a game type.
  const Mover first = settle_first_mover(game, *find_game_type(game.game_type));
  // Without a side the move routine places nothing, so this call only puts the board on the screen
  // in place of the questions.
  game.move_side = Mark::none;
  apply_move(game);
  return first;
}

}  // namespace rowstack
