#pragma once
// The one backend of the tests: keys from a list (extended keys too), a close
// request once the list is used up, a clock that stands still or moves on by
// a step at every reading, and a record of what the game asked of it. When it
// watches a game it also keeps the game's variables at every wait for keys
// and, on request, what a turn shows at every reading of the clock.

#include <bit>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "board/game.h"
#include "board/move_steps.h"
#include "game/turns.h"
#include "platform/backend.h"
#include "platform/real_clock.h"
#include "platform/text_screen.h"

namespace rowstack::testing {

// A wait for keys: the screen and the watched game's variables.
struct Moment {
  platform::TextScreen screen;
  GameState state;

  // A screen row without its trailing blanks.
  std::string row(int r) const { return screen.row_text_trimmed(r); }
  // The row that holds the cursor: the prompt being answered.
  std::string prompt_row() const { return row(screen.cursor_row()); }
};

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

inline std::string first_playable_cell(const GameState& s) {
  const CellMask playable = playable_cells(s);
  return playable == 0 ? "" : std::string(cell_name(std::countr_zero(playable)));
}

class FakeBackend : public platform::Backend {
 public:
  // The clock reads clock_ms first and moves on by clock_step at every reading.
  explicit FakeBackend(std::vector<std::string> keys = {}, std::int64_t clock_ms = 0,
                       std::int64_t clock_step = 0)
      : keys_(keys.begin(), keys.end()), now_(clock_ms), step_(clock_step) {}

  // Each byte of `text` is one key.
  static std::vector<std::string> keys_of(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
  }

  void watch(const Game& game) { game_ = &game; }
  // The close request comes once the game has looked at it `looks` times.
  void close_after_looks(int looks) {
    closes_after_looks_ = true;
    looks_left_ = looks;
  }
  // The clock reads `ms` next.
  void set_clock(std::int64_t ms) { now_ = ms; }

  std::string next_key(std::chrono::milliseconds) override {
    if (keys_.empty()) {
      closed_ = true;
      return "";
    }
    std::string key = keys_.front();
    keys_.pop_front();
    typed_ += key;
    return key;
  }
  void discard_waiting_keys() override {
    ++discards;
    if (drop_on_discard) keys_.clear();
  }
  bool close_requested() const override {
    if (closed_) return true;
    return closes_after_looks_ && looks_left_-- <= 0;
  }
  void pause(std::chrono::duration<double> length) override { pauses.push_back(length.count()); }
  std::int64_t milliseconds_since_midnight() override {
    if (game_ != nullptr && record_draws) {
      const Game& g = *game_;
      draws.push_back({g.platform.console.snapshot().row_text_trimmed(21), g.move_count, g.games_played,
                       std::string(text_of(g.move_side)), std::string(last_move_text(g).view()),
                       std::string(text_of(g.last_result)), g.move_score[side_x]});
    }
    const std::int64_t now = now_ % platform::kMillisecondsPerDay;
    now_ += step_;
    return now;
  }
  void waiting_for_keys(const platform::TextScreen& screen) override {
    waits.push_back({screen, game_ != nullptr ? GameState(*game_) : GameState{}});
    if (play_humans && game_ != nullptr &&
        waits.back().prompt_row().find(" MOVE! ENTER ") != std::string::npos) {
      const std::string move = first_playable_cell(*game_) + "\r";
      for (auto key = move.rbegin(); key != move.rend(); ++key) keys_.emplace_front(1, *key);
    }
  }

  // Every key typed so far, human moves included.
  const std::string& typed_keys() const { return typed_; }

  std::deque<std::string> keys_;
  bool closed_ = false;
  bool drop_on_discard = false;
  // A human's move is typed for it: the first playable cell in cell order.
  bool play_humans = false;
  bool record_draws = false;
  int discards = 0;
  std::vector<double> pauses;
  std::vector<Moment> waits;
  std::vector<DrawMoment> draws;

 private:
  std::int64_t now_;
  std::int64_t step_;
  std::string typed_;
  bool closes_after_looks_ = false;
  mutable int looks_left_ = 0;
  const Game* game_ = nullptr;
};

}  // namespace rowstack::testing
