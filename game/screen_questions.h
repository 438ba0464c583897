#pragma once
// The layout that the questions of the series start and of the options share:
// empty lines, and a question asked on a cleared screen.

#include <string_view>

#include "board/game.h"

namespace rowstack {

inline void empty_lines(Game& game, int count) {
  for (int i = 0; i < count; ++i) {
    game.console().print_statement({});
  }
}

// A question on a cleared screen below two empty lines.
template <typename Target>
void ask_on_cleared_screen(Game& game, std::string_view prompt, Target& target) {
  game.console().clear_screen();
  empty_lines(game, 2);
  game.console().prompt(prompt, target);
}

}  // namespace rowstack
