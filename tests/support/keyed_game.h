#pragma once
// A game driven by a script of keys, for tests of the whole flow: the keys are
// typed one by one, the program is closed once they run out, and every wait
// for the keyboard and every read of the clock leaves a record of the screen
// and of the game's variables at that moment (for a read of the clock, only
// what a turn shows then).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/game.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "tests/support/test_platform.h"

namespace rowstack::testing {

struct Moment {
  platform::TextScreen screen;
  GameState state;

  // A screen row without its trailing blanks.
  std::string row(int r) const { return screen.row_text_trimmed(r); }
  // The row that holds the cursor: the prompt being answered.
  std::string prompt_row() const { return row(screen.cursor_row()); }
};

inline std::string first_playable_cell(const GameState& s) {
  for (int i = 0; i < kCells; ++i) {
    if (s.board_cells[i] == " " && s.playable_marks[i] == " ") {
      return cell_name(i);
    }
  }
  return "";
}

// What a turn shows and works on when it draws a random number.
struct DrawMoment {
  std::string row_21;
  std::int64_t move_count;
  std::int64_t games_played;
  std::string move_side;
  std::string last_move;  // cell, side and number of the last move
  std::string last_result;
  MoveScoreTable move_score_x;  // what a computer X's choice walks over
};

class KeyScript : public platform::Backend {
 public:
  KeyScript(std::string keys, std::int64_t clock_ms) : keys_(std::move(keys)), clock_ms_(clock_ms) {}

  void watch(const Game& game) { game_ = &game; }

  std::string next_key(std::chrono::milliseconds) override {
    if (next_ >= keys_.size()) {
      closed_ = true;
      return "";
    }
    return std::string(1, keys_[next_++]);
  }
  void discard_waiting_keys() override {}
  bool close_requested() const override { return closed_; }
  void pause(std::chrono::duration<double>) override {}
  std::int64_t milliseconds_since_midnight() override {
    if (game_ != nullptr && record_draws) {
      const Game& g = *game_;
      draws.push_back({g.platform.console.snapshot().row_text_trimmed(21), g.move_count,
                       g.games_played, g.move_side,
                       g.last_move_cell + g.last_move_side + g.move_number_text, g.last_result,
                       g.move_score_x});
    }
    return clock_ms_;
  }
  void waiting_for_keys(const platform::TextScreen& screen) override {
    waits.push_back({screen, game_ != nullptr ? GameState(*game_) : GameState{}});
    if (play_humans && game_ != nullptr &&
        waits.back().prompt_row().find(" MOVE! ENTER ") != std::string::npos) {
      keys_.insert(next_, first_playable_cell(*game_) + "\r");
    }
  }

  // Every key typed so far, human moves included.
  std::string typed_keys() const { return keys_.substr(0, next_); }

  // A human's move is typed for it: the first playable cell in cell order.
  bool play_humans = false;
  bool record_draws = false;
  std::vector<Moment> waits;
  std::vector<DrawMoment> draws;

 private:
  std::string keys_;
  std::size_t next_ = 0;
  bool closed_ = false;
  std::int64_t clock_ms_;
  const Game* game_ = nullptr;
};

// A game over a key script in its own temporary folder.
struct KeyedGame {
  explicit KeyedGame(std::string keys, std::int64_t clock_ms = 45'296'789)
      : backend(std::move(keys), clock_ms) {
    backend.watch(game);
  }
  TempFolder folder;
  KeyScript backend;
  platform::Platform platform{backend, folder.path()};
  Game game{platform};
};

// Each entry typed and ended with Enter.
inline std::string typed(std::initializer_list<std::string_view> entries) {
  std::string keys;
  for (std::string_view entry : entries) {
    keys += entry;
    keys += '\r';
  }
  return keys;
}

}  // namespace rowstack::testing
